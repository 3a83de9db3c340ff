#include "export/export_program.h"

#include <optional>

#include "core/program_identity.h"
#include "export/elevations.h"
#include "export/export_options.h"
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

// One line on standard error, naming the file where there is one.
class Reporter {
 public:
  explicit Reporter(std::ostream& err) : err_(err) {}
  void operator()(const std::string& file, const std::string& message) const {
    err_ << kProgram << ": ";
    if (!file.empty()) err_ << file << ": ";
    err_ << message << '\n';
  }

 private:
  std::ostream& err_;
};

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The rows the options name, checked against the survey; a failure is one
// line for the report.
struct NamedRows {
  std::vector<GivenElevation> elevations;
  std::vector<Equate> equates;
  int origin = -1;
  std::string failure;
};

NamedRows findNamedRows(const ExportOptions& options, const ExportSurvey& survey) {
  NamedRows rows;
  auto find = [&](const std::string& option, const std::string& name) {
    int row = survey.findTyped(name);
    if (row < 0 && rows.failure.empty()) {
      rows.failure = option + ": no station " + utf8FromBytes(name) + " in the file";
    }
    return row;
  };
  for (const NamedElevation& e : options.elevations) {
    int row = find("--elevation", e.name);
    if (row < 0) continue;
    const StationKind kind = survey.stations[static_cast<size_t>(row)].kind;
    if (kind != StationKind::kAssigned) {
      if (rows.failure.empty()) {
        rows.failure = "--elevation: station " + utf8FromBytes(e.name) +
                       (kind == StationKind::kShot
                            ? " was shot, not assigned; its elevation comes from its shot"
                            : " has no FROM station in the file; its elevation is reckoned "
                              "from 0");
      }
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
  return rows;
}

// The globe of --crs or --origin; `note` gets a line for the user, if any.
std::optional<Globe> makeGlobe(const ExportOptions& options, const ExportSurvey& survey,
                               int originRow, const Reporter& report, std::string& note) {
  std::string failure;
  if (!options.crs.empty()) {
    std::optional<Globe> globe = Globe::forCrs(options.crs, failure, note);
    if (!globe) report("", "--crs " + options.crs + ": " + failure);
    if (!note.empty()) note = "--crs " + options.crs + ": " + note;
    return globe;
  }
  const ExportStation& origin = survey.stations[static_cast<size_t>(originRow)];
  std::optional<Globe> globe =
      Globe::forOrigin(options.origin->latitude, options.origin->longitude,
                       decimalValue(origin.east), decimalValue(origin.north), failure);
  if (!globe) report("", "--origin: " + failure);
  return globe;
}

// Every station's place on the globe, or nothing (reported) when one has none.
std::optional<std::vector<LonLat>> placeStations(const ExportSurvey& survey, const Globe& globe,
                                                 const std::string& file, const Reporter& report) {
  std::vector<LonLat> places;
  places.reserve(survey.stations.size());
  for (const ExportStation& s : survey.stations) {
    std::string failure;
    std::optional<LonLat> place = globe.place(decimalValue(s.east), decimalValue(s.north), failure);
    if (!place) {
      report(file, "station " + s.nameText + " cannot be placed on the globe: " + failure);
      return std::nullopt;
    }
    places.push_back(*place);
  }
  return places;
}

}  // namespace

std::string exportUsage() {
  return R"(Usage: travero-export [--format F] [-o OUT] [options] SURVEY.TRV
Writes a survey file of travero in another format, to OUT or, when OUT is
"-" or not given, to standard output.

  --format F           csv, pnezd, dxf, svg, geojson, kml or svx; when not
                       given, taken from OUT's extension (.json is geojson)
  -o OUT               the file to write (through a temporary file)
  --elevation NAME=Z   the elevation of assigned station NAME, in feet
                       (others are 0; shot stations follow their shots)
  --crs EPSG:N         north and east are coordinates of that projected
                       system, in its own unit (geojson, kml)
  --origin NAME=LAT,LON
                       station NAME stands at LAT, LON (WGS 84 degrees) and
                       the survey on a plane centred there (geojson, kml)
  --equate A=B         A and B are one point: *equate in the svx data
  --help               this text
  --version            the version

Lengths are feet of 0.3048 m; GeoJSON and KML heights and Survex *fix
positions are metres. Exit status: 0 every record exported, 1 the file was
cut short (its complete records exported), 2 nothing exported.
See travero-export(1).
)";
}

int runExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const Reporter report(err);
  ParsedOptions parsed = parseExportOptions(arguments);
  if (!parsed.error.empty()) {
    report("", parsed.error);
    return kExportFailed;
  }
  const ExportOptions& options = parsed.options;
  if (options.help) {
    out << exportUsage();
    return out ? kExportOk : kExportFailed;
  }
  if (options.version) {
    out << kProgram << ' ' << kProgramVersion << '\n';
    return out ? kExportOk : kExportFailed;
  }
  const ExportFormat* format = options.format;
  if (format == nullptr && options.output != "-") format = formatOfPath(options.output);
  if (format == nullptr) {
    report("",
           options.output == "-"
               ? "no --format given, and standard output has no extension to tell it by"
               : "no --format given, and " + options.output + " has no extension that names one");
    return kExportFailed;
  }
  if (format->needsGlobe && options.crs.empty() && !options.origin) {
    report("", std::string(format->name) +
                   " needs the survey on the globe: give --crs EPSG:N or --origin NAME=LAT,LON");
    return kExportFailed;
  }

  const std::string& file = options.input;
  SurveyInput input = readSurveyInput(file);
  if (!input.failure.empty()) {
    report(file, input.failure);
    return kExportFailed;
  }
  ExportSurvey survey = buildExportSurvey(input.header, std::move(input.records));
  survey.title = utf8FromBytes(baseName(file));
  NamedRows rows = findNamedRows(options, survey);
  if (!rows.failure.empty()) {
    // A station missing from a cut-short file may be among what was lost.
    if (!input.dropped.empty()) rows.failure += " (" + input.dropped + ")";
    report(file, rows.failure);
    return kExportFailed;
  }
  // Warnings wait until the document is made, so that a failure stays one line.
  const std::vector<std::string> warnings = deriveElevations(survey.stations, rows.elevations);
  std::string note;

  survey.equates = std::move(rows.equates);
  if (format->needsGlobe) {
    std::optional<Globe> globe = makeGlobe(options, survey, rows.origin, report, note);
    if (!globe) return kExportFailed;
    std::optional<std::vector<LonLat>> places = placeStations(survey, *globe, file, report);
    if (!places) return kExportFailed;
    survey.places = std::move(*places);
  }
  std::string document;
  const Status written = format->write({survey, options}, document);
  if (!written.ok()) {
    report(file, written.message());
    return kExportFailed;
  }
  if (!note.empty()) report("", note);
  for (const std::string& warning : warnings) report(file, warning);
  std::string failure = writeOutput(options.output, document, out);
  if (!failure.empty()) {
    report(options.output == "-" ? "" : options.output, failure);
    return kExportFailed;
  }
  if (!input.dropped.empty()) {
    report(file, input.dropped);
    return kExportDamagedInput;
  }
  return kExportOk;
}

}  // namespace travero
