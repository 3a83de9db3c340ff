// SPDX-License-Identifier: GPL-2.0-or-later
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

// The number after `key` (as r="), from `at` on.
double numberAfter(const std::string& svg, const std::string& key, size_t at = 0) {
  const size_t found = svg.find(key, at);
  return found == std::string::npos ? -1 : std::stod(svg.substr(found + key.size()));
}

// A straight chain of shots of 100 feet: marks, strokes and labels keep the
// size of its legs however long the chain grows, where the extents would
// make them solid dots.
TEST(SvgFormat, MarksAndLabelsAreSizedFromTheShotsNotTheExtents) {
  for (int count : {3, 30, 3000}) {
    StationRows records = {testing::assigned("S0", 0, 0)};
    for (int i = 1; i < count; ++i) {
      records.push_back(testing::shot(testing::numbered("S", i), testing::numbered("S", i - 1), 90,
                                      100, 0, 0, 100.0f * static_cast<float>(i)));
    }
    const std::string svg = svgDocument(buildExportSurvey(SurveyHeader{}, records));
    const double mark = numberAfter(svg, " r=\"", svg.find("class=\"mark\""));
    const double font = numberAfter(svg, "font-size=\"", svg.find("<g id=\"stations\""));
    const double stroke = numberAfter(svg, "stroke-width=\"", svg.find("<g id=\"shots\""));
    const double width = numberAfter(svg, " width=\"");
    const double pixelsPerFoot = width / viewBoxOf(svg).width;
    // A mark covers no more than two fifths of a leg, a stroke a twentieth
    // of its length; a label is some 1.5 legs long.
    EXPECT_LE(mark, 20) << count;
    EXPECT_LE(stroke, 5) << count;
    EXPECT_LE(font, 15) << count;
    // The picture grows where its legs would be shorter than 20 pixels, to
    // 4096 pixels at most, and the marks stay a pixel wide where they can.
    EXPECT_GE(width, 1000) << count;
    EXPECT_LE(width, 4096) << count;
    EXPECT_GE(mark * pixelsPerFoot, std::min(1.0, 20 * pixelsPerFoot)) << count;
  }
}

// Labels that would cover one another: the later is left out, and the
// picture's title says how many.
TEST(SvgFormat, LabelsThatWouldCoverOthersAreLeftOutAndTheTitleSaysSo) {
  ExportSurvey survey = buildExportSurvey(
      SurveyHeader{}, {testing::assigned("A", 0, 0), testing::shot("B", "A", 90, 100, 0, 0, 100),
                       testing::shot("NEAR-B", "B", 0, 0.1f, 0, 0.1f, 100),
                       testing::shot("C", "B", 0, 100, 0, 100, 100)});
  survey.title = "s.TRV";
  const std::string svg = svgDocument(survey);
  EXPECT_NE(svg.find("<title>s.TRV (1 of 4 station labels left out where they would cover "
                     "others)</title>"),
            std::string::npos)
      << svg.substr(0, 400);
  for (const char* drawn : {">A</text>", ">B</text>", ">C</text>"}) {
    EXPECT_NE(svg.find(drawn), std::string::npos) << drawn;
  }
  EXPECT_EQ(svg.find(">NEAR-B</text>"), std::string::npos);
  // Its station is still there, mark and texts.
  EXPECT_NE(svg.find("data-name=\"NEAR-B\""), std::string::npos);

  survey.stations.erase(survey.stations.begin() + 2);
  EXPECT_NE(svgDocument(survey).find("<title>s.TRV</title>"), std::string::npos);
}

}  // namespace
}  // namespace travero
