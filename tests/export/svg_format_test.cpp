#include "export/formats/svg_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "export/export_survey.h"
#include "export_fixture.h"

namespace travero {
namespace {

struct ViewBox {
  double left = 0, top = 0, width = 0, height = 0;
};

ViewBox viewBoxOf(const std::string& svg) {
  const std::string key = "viewBox=\"";
  const size_t at = svg.find(key);
  ViewBox box;
  if (at == std::string::npos) return box;
  std::istringstream numbers(svg.substr(at + key.size()));
  numbers >> box.left >> box.top >> box.width >> box.height;
  return box;
}

// A long name at the east edge still fits: the picture reaches past its
// label, so no reader cuts it off.
TEST(SvgFormat, TheLabelOfTheEasternmostStationFitsInThePicture) {
  const std::string name = "a-rather-long-station-name";
  ExportSurvey survey = buildExportSurvey(
      SurveyHeader{"p", {}},
      {testing::assigned("A", 0, 0), testing::shot(name, "A", 90, 100, 0, 0, 100)});
  const std::string svg = svgDocument(survey);
  const ViewBox box = viewBoxOf(svg);
  const double unit = 100.0 / 100;  // the furniture's unit: a hundredth of the survey's size
  // 0.6 of the 2.5-unit font a character, beyond the label's offset.
  const double labelEnd = 100 + 1.2 * unit + 0.6 * 2.5 * unit * static_cast<double>(name.size());
  EXPECT_GE(box.left + box.width, labelEnd) << svg.substr(0, 400);
  // The plan's west edge keeps its margin too.
  EXPECT_LT(box.left, 0);
}

}  // namespace
}  // namespace travero
