#include "export/export_program.h"

#include <new>
#include <optional>
#include <utility>

#include "core/program_identity.h"
#include "export/adjust/survey_adjustment.h"
#include "export/elevations.h"
#include "export/export_options.h"
#include "export/export_status.h"
#include "export/export_survey.h"
#include "export/formats/format_table.h"
#include "export/globe/globe.h"
#include "export/output_file.h"
#include "export/survey_input.h"
#include "export/text/number_format.h"
#include "export/text/text_encoding.h"

namespace travero {

namespace {

constexpr std::string_view kProgram = "travero-export";

// One line on standard error.
void say(std::ostream& err, std::string_view line) {
  err << kProgram << ": " << line << '\n';
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The format: --format, else the one OUT's extension names. One that needs
// the globe needs --crs or --origin.
Status chooseFormat(const ExportOptions& options, const ExportFormat*& format) {
  format = options.format;
  if (format == nullptr && options.output != "-") format = formatOfPath(options.output);
  if (format == nullptr) {
    return exportFailure(
        options.output == "-"
            ? "no --format given, and standard output has no extension to tell it by"
            : "no --format given, and " + options.output + " has no extension that names one");
  }
  if (format->needsGlobe && options.crs.empty() && !options.origin) {
    return exportFailure(std::string(format->name) +
                         " needs the survey on the globe: give --crs EPSG:N or --origin "
                         "NAME=LAT,LON");
  }
  return {};
}

// The rows the options name, checked against the survey.
struct NamedRows {
  std::vector<GivenElevation> elevations;
  std::vector<Equate> equates;
  int origin = -1;
};

// Every name the options give looked up; the first that is wrong is the
// failure.
Status findNamedRows(const ExportOptions& options, const ExportSurvey& survey, NamedRows& rows) {
  Status failure;
  auto fail = [&failure](std::string message) {
    if (failure.ok()) failure = exportFailure(std::move(message));
  };
  auto find = [&](const std::string& option, const std::string& name) {
    int row = survey.findTyped(name);
    if (row < 0) fail(option + ": no station " + utf8FromBytes(name) + " in the file");
    return row;
  };
  for (const NamedElevation& e : options.elevations) {
    int row = find("--elevation", e.name);
    if (row < 0) continue;
    const StationKind kind = survey.stations[static_cast<size_t>(row)].kind;
    if (kind != StationKind::kAssigned) {
      fail("--elevation: station " + utf8FromBytes(e.name) +
           (kind == StationKind::kShot
                ? " was shot, not assigned; its elevation comes from its shot"
                : " has no FROM station in the file; its elevation is reckoned from 0"));
      continue;
    }
    rows.elevations.push_back({row, e.feet});
  }
  for (const NamePair& pair : options.equates) {
    int first = find("--equate", pair.first);
    int second = find("--equate", pair.second);
    if (first >= 0 && second >= 0) rows.equates.push_back({first, second});
  }
  if (options.origin) rows.origin = find("--origin", options.origin->name);
  return failure;
}

// The globe of --crs or --origin; `note` gets a line for the user, if any.
Status makeGlobe(const ExportOptions& options, const ExportSurvey& survey, int originRow,
                 std::optional<Globe>& globe, std::string& note) {
  if (!options.crs.empty()) {
    const std::string subject = "--crs " + options.crs;
    Status made = Globe::forCrs(options.crs, globe, note);
    if (!note.empty()) note = aboutText(subject, note);
    return about(subject, made);
  }
  const ExportStation& origin = survey.stations[static_cast<size_t>(originRow)];
  return about("--origin",
               Globe::forOrigin(options.origin->latitude, options.origin->longitude,
                                decimalValue(origin.east), decimalValue(origin.north), globe));
}

// Every station's place on the globe into survey.places; a station that has
// none is the failure.
Status placeStations(const Globe& globe, ExportSurvey& survey) {
  survey.places.reserve(survey.stations.size());
  for (const ExportStation& s : survey.stations) {
    LonLat place;
    Status placed = globe.place(decimalValue(s.east), decimalValue(s.north), place);
    if (!placed.ok()) {
      return exportFailure("station " + s.nameText +
                           " cannot be placed on the globe: " + placed.message());
    }
    survey.places.push_back(place);
  }
  return {};
}

// The whole export, its notes and warnings said on `err` as it goes; the
// outcome is said by the caller.
Status exportWith(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  ExportOptions options;
  Status result = parseExportOptions(arguments, options);
  if (!result.ok()) return result;
  if (options.help) return writeOutput("-", exportUsage(), out);
  if (options.version) {
    return writeOutput("-", std::string(kProgram) + " " + std::string(kProgramVersion) + "\n", out);
  }
  const ExportFormat* format = nullptr;
  result = chooseFormat(options, format);
  if (!result.ok()) return result;

  const std::string& file = options.input;
  SurveyInput input;
  result = readSurveyInput(file, input);
  if (!result.ok()) return about(file, result);
  ExportSurvey survey = buildExportSurvey(input.header, std::move(input.records));
  survey.title = utf8FromBytes(baseName(file));
  NamedRows rows;
  result = findNamedRows(options, survey, rows);
  if (!result.ok()) {
    // A station missing from a cut-short file may be among what was lost.
    if (!input.cutShort.ok()) {
      result = exportFailure(result.message() + " (" + input.cutShort.message() + ")");
    }
    return about(file, result);
  }
  // Warnings wait until the document is made, so that a failure stays one line.
  const std::vector<std::string> warnings = deriveElevations(survey.stations, rows.elevations);
  survey.equates = std::move(rows.equates);
  // Before any format writes, so that every one carries the adjustment.
  SurveyClosure closure;
  result = closeSurvey({options.adjust, format->describesLoops, rows.elevations}, survey, closure);
  if (!result.ok()) return about(file, result);
  std::string note;
  if (format->needsGlobe) {
    std::optional<Globe> globe;
    result = makeGlobe(options, survey, rows.origin, globe, note);
    if (!result.ok()) return result;
    result = placeStations(*globe, survey);
    if (!result.ok()) return about(file, result);
  }

  std::string document;
  PlatOptions plat = options.plat;
  plat.grid = options.crs;
  result = format->write({survey, closure, options.date, plat}, document);
  if (!result.ok()) return about(file, result);
  if (!note.empty()) say(err, note);
  for (const std::string& warning : warnings) say(err, aboutText(file, warning));
  result = writeOutput(options.output, document, out);
  if (!result.ok()) return about(options.output == "-" ? "" : options.output, result);
  return about(file, input.cutShort);
}

}  // namespace

std::string exportUsage() {
  return R"(Usage: travero-export [--format F] [-o OUT] [options] SURVEY.TRV
Writes a survey file of travero in another format, to OUT or, when OUT is
"-" or not given, to standard output.

  --format F           csv, pnezd, dxf, svg, geojson, kml, svx, report (a
                       closure report) or plat (a PDF drawing); when not
                       given, taken from OUT's extension (.json is geojson,
                       .pdf plat)
  -o OUT               the file to write (through a temporary file)
  --elevation NAME=Z   the elevation of assigned station NAME, in feet
                       (others are 0; shot stations follow their shots)
  --crs EPSG:N         north and east are coordinates of that projected
                       system, in its own unit (geojson, kml)
  --origin NAME=LAT,LON
                       station NAME stands at LAT, LON (WGS 84 degrees) and
                       the survey on a plane centred there (geojson, kml)
  --equate A=B         A and B are one point: the loop or the traverse
                       between known points that they close (*equate in
                       the svx data)
  --adjust R           adjust the coordinates of every format by the rule R:
                       none (the default), compass (least squares), transit
                       or program (the C command's spread; transit and
                       program adjust one loop)
  --date YYYY-MM-DD    the date the report gives with the basis of bearings
                       (and the plat in its title block)
  --paper P            the plat's paper: letter (the default), legal,
                       tabloid, a4 or a3
  --title TEXT         the plat's title (the default: the file's name)
  --help               this text
  --version            the version

Lengths are feet of 0.3048 m; GeoJSON and KML heights and Survex *fix
positions are metres. Exit status: 0 every record exported, 1 the file was
cut short (its complete records exported), 2 nothing exported.
See travero-export(1).
)";
}

int runExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Status outcome;
  try {
    outcome = exportWith(arguments, out, err);
  } catch (const std::bad_alloc&) {
    outcome = systemFailure(memoryFailure());
  }
  if (!outcome.ok()) say(err, outcome.message());
  return exitStatusOf(outcome);
}

}  // namespace travero
