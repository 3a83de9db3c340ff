// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of travero-export:
//   travero-export [--format F] [-o OUT] [options] SURVEY.TRV
// Options take their value as the next argument or after "=" (--format=dxf);
// "--" ends the options. --help, -h or --version answers at once, so the
// first of them decides and what follows is not looked at. An option of one
// value (all but --elevation and --equate) given twice is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/adjust/survey_closure.h"
#include "export/formats/plat_options.h"
#include "platform/status.h"

namespace travero {

struct ExportFormat;  // a row of the format table (format_table.h)

struct NamedElevation {
  std::string name;
  float feet = 0;
};

struct NamedPlace {
  std::string name;
  double latitude = 0;
  double longitude = 0;
};

struct NamedPosition {
  std::string name;
  double north = 0;
  double east = 0;
};

struct NamePair {
  std::string first;
  std::string second;
};

struct ExportOptions {
  bool help = false;
  bool version = false;
  const ExportFormat* format = nullptr;  // --format, when given
  std::string output = "-";              // "-": standard output
  std::string input;
  std::string crs;                   // --crs, as given
  std::optional<NamedPlace> origin;  // --origin NAME=LAT,LON
  std::optional<NamedPosition> at;   // --at NAME=N,E
  // --declination D: degrees, east positive as charts give it (10.5E),
  // which is the opposite of the program's own setting.
  std::optional<double> declination;
  std::vector<NamedElevation> elevations;  // --elevation NAME=Z
  std::vector<NamePair> equates;           // --equate A=B
  bool numberPoints = false;               // --number-points
  Adjustment adjust = Adjustment::kNone;   // --adjust
  std::string date;                        // --date YYYY-MM-DD
  PlatOptions plat;                        // --paper, --title
  // Each option given, once, in the order first given ("--crs", "-o").
  std::vector<std::string> given;
};

// The options into `options`, or the failure whose one line says what is
// wrong with them.
Status parseExportOptions(const std::vector<std::string>& arguments, ExportOptions& options);

}  // namespace travero
