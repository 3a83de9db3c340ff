// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/export_program.h"

#include <algorithm>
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
#include "export/option_use.h"
#include "export/placement.h"
#include "export/reading_bounds.h"
#include "export/shot_legs.h"
#include "export/survey_input.h"
#include "export/text/number_format.h"
#include "export/text/text_encoding.h"
#include "export/units.h"
#include "platform/output_file.h"
#include "survey_file/survey_format.h"

namespace travero {

namespace {

constexpr std::string_view kProgram = "travero-export";

// One line on standard error. Every text in it, names and paths included,
// passes the exporter's text policy: no control character reaches the
// terminal.
void say(std::ostream& err, std::string_view line) {
  err << kProgram << ": " << utf8FromBytes(line) << '\n';
}

std::string baseName(const std::string& path) {
  // "jobs/hill.trv" gives "hill.trv"; a path without a slash comes back whole.
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The format: --format, else the one OUT's extension names; the two must
// not disagree. One that needs the globe needs --crs or --origin.
Status chooseFormat(const ExportOptions& options, const ExportFormat*& format) {
  const ExportFormat* named = options.output == "-" ? nullptr : formatOfPath(options.output);
  format = options.format != nullptr ? options.format : named;
  if (format == nullptr) {
    return exportFailure(
        options.output == "-"
            ? "no --format given, and standard output has no extension to tell it by"
            : "no --format given, and " + options.output + " has no extension that names one");
  }
  if (named != nullptr && named != format) {
    return exportFailure("--format " + std::string(format->name) + " and the extension of " +
                         options.output + ", which names " + std::string(named->name) +
                         ", disagree: give a name of the format written");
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
  int at = -1;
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
    const auto given = std::find_if(rows.elevations.begin(), rows.elevations.end(),
                                    [row](const GivenElevation& g) { return g.row == row; });
    if (given != rows.elevations.end()) {
      fail("--elevation: station " + utf8FromBytes(e.name) + " is given an elevation twice (" +
           shortestText(given->feet) + " and " + shortestText(e.feet) + " ft): give it once");
      continue;
    }
    rows.elevations.push_back({row, e.feet});
  }
  for (const NamePair& pair : options.equates) {
    int first = find("--equate", pair.first);
    int second = find("--equate", pair.second);
    if (first < 0 || second < 0) continue;
    // The same two points, either way round, are one loop.
    const auto given = std::find_if(rows.equates.begin(), rows.equates.end(), [&](const Equate& e) {
      return (e.first == first && e.second == second) || (e.first == second && e.second == first);
    });
    if (given != rows.equates.end()) {
      fail("--equate " + utf8FromBytes(pair.first) + "=" + utf8FromBytes(pair.second) +
           ": the pair " + survey.stations[static_cast<size_t>(given->first)].nameText + "=" +
           survey.stations[static_cast<size_t>(given->second)].nameText +
           " is given already: give it once");
      continue;
    }
    rows.equates.push_back({first, second});
  }
  if (options.origin) rows.origin = find("--origin", options.origin->name);
  if (options.at) rows.at = find("--at", options.at->name);
  return failure;
}

// A line for the user when the --crs system's unit is no foot, as its
// numbers are taken in that unit; else nothing.
std::string unitNote(const AxisUnit& unit, bool at) {
  if (unit.name.find("foot") != std::string::npos) return {};
  const std::string units = unit.name + "s";
  if (!at) return "its unit is the " + unit.name + ", so north and east are taken as " + units;
  return "its unit is the " + unit.name + ": --at's N,E are taken as " + units +
         ", and the survey's feet are converted to them";
}

// The globe of --crs or --origin; `note` gets a line for the user, if any.
Status makeGlobe(const ExportOptions& options, const ExportSurvey& survey, int originRow,
                 Globe::Start& start, std::optional<Globe>& globe, std::string& note) {
  if (!options.crs.empty()) {
    const std::string subject = "--crs " + options.crs;
    Status made = Globe::forCrs(options.crs, globe, &start);
    if (made.ok()) note = unitNote(globe->unit(), options.at.has_value());
    if (!note.empty()) note = aboutText(subject, note);
    return about(subject, made);
  }
  const ExportStation& origin = survey.stations[static_cast<size_t>(originRow)];
  return about("--origin", Globe::forOrigin(options.origin->latitude, options.origin->longitude,
                                            origin.east, origin.north, globe, &start));
}

// Every station's place on the globe into survey.places, the plan turned
// by `turn` first; a station that has none is the failure.
Status placeStations(const Globe& globe, const PlanTurn& turn, ExportSurvey& survey) {
  std::vector<PlanePosition> points;
  points.reserve(survey.stations.size());
  for (const ExportStation& s : survey.stations) {
    double north = s.north;
    double east = s.east;
    turnPoint(turn, north, east);
    points.push_back({east, north});
  }
  size_t failed = 0;
  Status placed = globe.placeAll(points, survey.places, failed);
  if (placed.ok()) return {};
  survey.places.clear();
  return exportFailure("station " + survey.stations[failed].nameText +
                       " cannot be placed on the globe: " + placed.message());
}

// --at: every station and every place of `closure` moved so that the
// placed station stands where it says, the offsets from it in feet times
// `scale`.
void placeAt(const NamedPosition& at, int row, double scale, ExportSurvey& survey,
             SurveyClosure& closure) {
  const ExportStation& placed = survey.stations[static_cast<size_t>(row)];
  const PlanMove move{{placed.north, placed.east}, {at.north, at.east}, scale};
  moveStations(move, survey.stations);
  moveClosure(move, closure);
}

// The survey on the globe, moved where --at says first (its N,E in the
// unit of the --crs system): its places into survey.places, a warning into
// `warnings` when its north is the compass's and nothing turns it, and in
// `note` a line on the coordinate system, if any. Failures about the
// survey are about `file`.
Status placeOnGlobe(const ExportOptions& options, const NamedRows& rows, const std::string& file,
                    Globe::Start& start, ExportSurvey& survey, SurveyClosure& closure,
                    std::vector<std::string>& warnings, std::string& note) {
  const bool grid = !options.crs.empty();
  const int pivot = rows.origin >= 0 ? rows.origin : std::max(rows.at, 0);
  if (!survey.stations.empty()) {
    Status reached = checkReach(survey.stations, pivot);
    if (!reached.ok()) return about(file, reached);
  }
  const float reducedWith = survey.reduction.declination;
  if (options.declination && reducedWith != 0) {
    return about(file, exportFailure("--declination: the shots were reduced with a declination "
                                     "of " +
                                     shortestText(reducedWith) +
                                     ", so the plan is turned already; it would be turned twice"));
  }
  if (options.declination && grid && rows.at < 0) {
    return exportFailure(
        "--declination with --crs turns the plan about the station that --at places: give --at "
        "NAME=N,E");
  }
  if (!options.declination && reducedWith == 0 && !survey.stations.empty()) {
    warnings.push_back(std::string("the shots were reduced with a declination of 0, so the "
                                   "plan's north is the compass's; it is taken as ") +
                       (grid ? "grid" : "true") +
                       " north: give --declination (as 10.5E or 3W) to turn it");
  }
  std::optional<Globe> globe;
  Status result = makeGlobe(options, survey, rows.origin, start, globe, note);
  if (!result.ok()) return result;
  if (options.at) {
    placeAt(*options.at, rows.at, kMetresPerFoot / globe->unit().metres, survey, closure);
  }
  PlanTurn turn;
  if (options.declination && !survey.stations.empty()) {
    const ExportStation& placed = survey.stations[static_cast<size_t>(pivot)];
    turn = {placed.north, placed.east, *options.declination};
    double convergence = 0;
    if (grid) {
      result = globe->trueNorthBearing(placed.east, placed.north, convergence);
      if (!result.ok()) return about(file, result);
    }
    turn.degrees += convergence;
  }
  return about(file, placeStations(*globe, turn, survey));
}

// The parts of a document, into the file it goes to.
class FileOutlet : public DocumentOutlet {
 public:
  explicit FileOutlet(const OutputTarget& target) : file_(target) {}
  void takePart(std::string& document) override {
    file_.write(document);
    document.clear();
  }
  // The rest, and the file put in place.
  Status finish(std::string_view rest) { return file_.finish(rest); }

 private:
  FileInParts file_;
};

// The whole export, its notes and warnings said on `err` as it goes; the
// outcome is said by the caller.
Status exportWith(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  ExportOptions options;
  Status result = parseExportOptions(arguments, options);
  if (!result.ok()) return result;
  if (options.help) return writeStandardOutput(exportUsage(), out);
  if (options.version) return writeStandardOutput(exportVersion(), out);
  const ExportFormat* format = nullptr;
  result = chooseFormat(options, format);
  if (!result.ok()) return result;
  const std::string& file = options.input;
  // Where the document goes is settled before the survey is read, so that
  // an OUT that is the survey itself, or any survey file, is refused with
  // the survey untouched.
  OutputTarget target;
  const OutputRules rules{{file}, "the export", {kSurveyExtension, kTitleStart, "a survey file"}};
  result = decideOutput(options.output, rules, target);
  if (!result.ok()) return about(options.output == "-" ? "" : options.output, result);

  // PROJ is made ready while the survey is read.
  std::optional<Globe::Start> globeStart;
  if (format->needsGlobe) globeStart.emplace();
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
  survey.reduction = deriveLegs(survey.stations, survey.header.settings.declination);
  std::vector<std::string> warnings = deriveElevations(survey.stations, rows.elevations);
  if (survey.reduction.unlikeShots > 0) {
    warnings.push_back(unlikeShotsWarning(survey.reduction.unlikeShots));
  }
  if (survey.stations.empty() && input.cutShort.ok()) {
    warnings.push_back("the file holds no station, so the document is empty");
  }
  if (Status readings = checkReadings(survey.stations); !readings.ok()) {
    warnings.push_back(readings.message() + "; exported as the file has it");
  }
  survey.equates = std::move(rows.equates);
  // Before any format writes, so that every one carries the adjustment.
  SurveyClosure closure;
  result = closeSurvey({options.adjust, format->describesLoops, rows.elevations}, survey, closure);
  if (!result.ok()) return about(file, result);
  if (std::optional<std::string> large = localSizeWarning(survey.stations)) {
    warnings.push_back(*large);
  }
  std::string note;
  if (format->needsGlobe) {
    result = placeOnGlobe(options, rows, file, *globeStart, survey, closure, warnings, note);
    if (!result.ok()) return result;
  } else if (options.at) {
    placeAt(*options.at, rows.at, 1, survey, closure);
  }

  // A file takes the document in parts as it is made; a device, a pipe or
  // standard output takes it whole, after the warnings.
  std::optional<FileOutlet> toFile;
  if (target.kind == OutputKind::kFile) toFile.emplace(target);
  std::string document;
  PlatOptions plat = options.plat;
  plat.grid = options.crs;
  result = format->write(
      {survey, closure, options.date, options.numberPoints, plat, toFile ? &*toFile : nullptr},
      document);
  if (!result.ok()) return about(file, result);
  if (!note.empty()) say(err, note);
  for (const std::string& warning : unusedOptionWarnings(*format, options.given)) {
    say(err, warning);
  }
  for (const std::string& warning : warnings) say(err, aboutText(file, warning));
  result = toFile ? toFile->finish(document) : writeOutput(target, document, out);
  if (!result.ok()) return about(options.output == "-" ? "" : options.output, result);
  return about(file, input.cutShort);
}

}  // namespace

std::string exportUsage() {
  const std::string reportsTo =
      kBugReportAddress.empty()
          ? "\nwhoever provided this copy of travero: no address for reports was set\nwhen it "
            "was built.\n"
          : "\n  " + std::string(kBugReportAddress) + "\n";
  return R"(Usage: travero-export [--format F] [-o OUT] [options] SURVEY.TRV
       travero-export -h | --help | --version
Writes a survey file of travero in another format, to OUT or, when OUT is
"-" or not given, to standard output.

  --format F           csv, pnezd, dxf, svg, geojson, kml, svx, report (a
                       closure report) or plat (a PDF drawing); when not
                       given, taken from OUT's extension (.json is geojson,
                       .pdf plat), which must not name another format
  -o OUT               the file to write, through a temporary file; a
                       device or a pipe is written straight through, a link
                       is followed; never the survey itself nor any other
                       survey file (.TRV, or a file that begins "Data for ")
  --elevation NAME=Z   the elevation of assigned station NAME, in feet
                       (others are 0; shot stations follow their shots)
  --crs EPSG:N         north and east are coordinates of that projected
                       system, in its own unit (geojson, kml)
  --origin NAME=LAT,LON
                       station NAME stands at LAT, LON (WGS 84 degrees) and
                       the survey on a plane centred there (geojson, kml)
  --at NAME=N,E        station NAME stands at north N, east E: the survey,
                       computed on small numbers, is moved there in double
                       precision (every format); N,E in feet, or of --crs in
                       its unit, the survey's feet converted to it
  --declination D      the plan's north is the compass's: turn it to true
                       north about the placed station by D as charts give it,
                       10.5E or 3W (geojson, kml)
  --equate A=B         A and B are one point: the loop or the traverse
                       between known points that they close (*equate in
                       the svx data)
  --adjust R           adjust the coordinates of every format but svx by
                       the rule R: none (the default), compass (least
                       squares), transit or program (the C command's
                       spread); transit and program adjust one loop
  --date YYYY-MM-DD    the date the report gives with the basis of bearings
                       (and the plat in its title block)
  --number-points      pnezd: the points numbered 1, 2, ... in the file's
                       order, each station's name before its remark
  --paper P            the plat's paper: letter (the default), legal,
                       tabloid, a4 or a3
  --title TEXT         the plat's title (the default: the file's name)
  -h, --help           print this help, and end
  --version            print the version, the copyright and the licence,
                       and end
Each option is given once (--elevation once a station, --equate once a
pair); one that the format does not use is said on standard error and has
no effect.

Lengths are feet of 0.3048 m; GeoJSON and KML heights and Survex *fix
positions are metres.

Exit status:
  0  every record exported (warnings, if any, on standard error)
  1  the file was cut short: its complete records exported
  2  nothing exported: a bad option, an input that is no survey file, an
     output that may not or cannot be written; one line on standard error

The manual page is man travero-export.

Reporting faults: send what travero-export --version prints, the survey
file, the command line and what it wrote on standard error to)" +
         reportsTo;
}

std::string exportVersion() {
  return std::string(kProgram) + " " + std::string(kProgramVersion) + "\n" +
         std::string(kCopyrightLine) + "\n" + std::string(kLicenceNotice);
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
