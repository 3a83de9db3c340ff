// SPDX-License-Identifier: GPL-2.0-or-later
// The exporter's formats, one row each: its name, the extensions of OUT that
// name it, whether it needs the survey on the globe, and its writer. A new
// format is a file of its own with its writer, and a row in the table.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "export/adjust/survey_closure.h"
#include "export/export_survey.h"
#include "export/formats/document_outlet.h"
#include "export/formats/plat_options.h"
#include "platform/status.h"

namespace travero {

// What a format writes from: the survey, linked, with its elevations (and
// its places when the format needs the globe). Options that concern one
// format alone (a drawing's paper, say) come here too, so that no writer
// reads the command line.
struct FormatInput {
  const ExportSurvey& survey;
  // The loops and the adjustment: worked out for a format that describes
  // loops, and for any when --adjust asks for one; empty otherwise.
  const SurveyClosure& closure;
  const std::string& date;    // --date, YYYY-MM-DD, or empty
  bool numberPoints = false;  // PNEZD: --number-points
  const PlatOptions& plat;    // --paper, --title and the grid of --crs
  // Where the document may go in parts as it is made; null: it is made
  // whole (document_outlet.h).
  DocumentOutlet* outlet = nullptr;
};

// The whole document into `document`, or why there is none.
using FormatWriter = Status (*)(const FormatInput& input, std::string& document);

struct ExportFormat {
  std::string_view name;                       // as --format names it
  std::array<std::string_view, 2> extensions;  // of OUT, in any case; unused ones empty
  bool needsGlobe = false;  // the stations' places: --crs or --origin must be given
  FormatWriter write = nullptr;
  bool describesLoops = false;  // the loops' figures and described courses
};

// Every format, in the order --help and the messages list them.
std::span<const ExportFormat> exportFormats();

// The format `name` names, or null.
const ExportFormat* formatNamed(std::string_view name);
// The format an output file's extension names (any case), or null.
const ExportFormat* formatOfPath(std::string_view path);
// The names as a message lists them: "csv, pnezd, ... or svx".
std::string formatNameList();

}  // namespace travero
