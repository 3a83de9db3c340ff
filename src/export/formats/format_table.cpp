// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/format_table.h"

#include "export/formats/csv_format.h"
#include "export/formats/dxf_format.h"
#include "export/formats/geojson_format.h"
#include "export/formats/kml_format.h"
#include "export/formats/plat_format.h"
#include "export/formats/pnezd_format.h"
#include "export/formats/report_format.h"
#include "export/formats/svg_format.h"
#include "export/formats/svx_format.h"
#include "platform/ascii.h"

namespace travero {

namespace {

// The writer of a format whose document follows from the survey alone and
// cannot fail.
template <std::string (*document)(const ExportSurvey& survey, DocumentOutlet* outlet)>
Status fromSurvey(const FormatInput& input, std::string& out) {
  // With an outlet, `out` ends up holding only what the outlet has not taken, so a caller must
  // still write it out.
  out = document(input.survey, input.outlet);
  return {};
}

Status pnezdWriter(const FormatInput& input, std::string& out) {
  out = pnezdDocument(input.survey, input.numberPoints, input.outlet);
  return {};
}

Status svxWriter(const FormatInput& input, std::string& out) {
  // Unlike its neighbours this writer can fail, so its status is passed on.
  return svxDocument(input.survey, out, input.outlet);
}

// Row order matters twice: formatNameList lists it, and formatOfPath takes the first row whose
// extension fits. A row with no extensions, such as report, can be found only by formatNamed.
constexpr ExportFormat kFormats[] = {
    {"csv", {"csv"}, false, fromSurvey<csvDocument>},
    {"pnezd", {"pnezd"}, false, pnezdWriter},
    {"dxf", {"dxf"}, false, fromSurvey<dxfDocument>},
    {"svg", {"svg"}, false, fromSurvey<svgDocument>},
    {"geojson", {"geojson", "json"}, true, fromSurvey<geojsonDocument>},
    {"kml", {"kml"}, true, fromSurvey<kmlDocument>},
    {"svx", {"svx"}, false, svxWriter},
    {"report", {}, false, reportDocument, true},
    {"plat", {"pdf"}, false, platDocument, true},
};

}  // namespace

std::span<const ExportFormat> exportFormats() {
  return kFormats;
}

const ExportFormat* formatNamed(std::string_view name) {
  for (const ExportFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

const ExportFormat* formatOfPath(std::string_view path) {
  size_t slash = path.rfind('/');
  // Only the last path component counts, so the dot in "runs.d/plan" is not taken for an
  // extension.
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = base.rfind('.');
  // A name whose only dot leads it, such as ".csv", has no extension and gives null.
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  std::string_view extension = base.substr(dot + 1);
  for (const ExportFormat& format : kFormats) {
    for (std::string_view known : format.extensions) {
      // Unused extension slots are empty; without this check "plan." would be compared with them
      // and could match the first row.
      if (!known.empty() && sameIgnoringCase(extension, known)) return &format;
    }
  }
  return nullptr;
}

std::string formatNameList() {
  std::string list;
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    // The last name follows " or " and the ones between follow a comma: three names a, b, c give
    // "a, b or c".
    if (i > 0) list += i + 1 < std::size(kFormats) ? ", " : " or ";
    list += kFormats[i].name;
  }
  return list;
}

}  // namespace travero
