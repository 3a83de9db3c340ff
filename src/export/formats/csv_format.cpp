// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/csv_format.h"

#include "export/station_runs.h"
#include "export/text/csv_text.h"
#include "export/text/number_format.h"

namespace travero {

namespace {

// Builds a survey's CSV text in one string: csvDocument writes the header, then appendRuns hands
// its callback ranges of station indexes and appendRow adds a row for each. The fields here must
// stay in the header's order, since nothing else ties a value to its column.
void appendRow(std::string& out, const ExportStation& s) {
  appendCsvField(out, s.nameText);
  out += ',';
  appendCsvField(out, s.fromText);
  for (float value : {s.compass, s.tape, s.clino}) {
    out += ',';
    appendShortest(out, value);
  }
  out += ',';
  appendPlain(out, s.north);
  out += ',';
  appendPlain(out, s.east);
  out += ',';
  appendShortest(out, s.elevation);
  out += ',';
  appendCsvField(out, s.remarkText);
  out += kCsvLineEnd;
}

}  // namespace

std::string csvDocument(const ExportSurvey& survey, DocumentOutlet* outlet) {
  std::string out = "name,from,compass,tape,clino,north,east,elevation,remark";
  out += kCsvLineEnd;
  const ExportStations& stations = survey.stations;
  // With an outlet the request is capped at two parts, 2097152 bytes, which 30000 stations
  // (2880000) already pass.
  reserveDocument(out, out.size() + 96 * stations.size(), outlet);  // about a line a station
  appendRuns(out, stations.size(), outlet,
             [&stations](size_t first, size_t last, std::string& text) {
               for (size_t i = first; i < last; ++i) appendRow(text, stations[i]);
             });
  return out;
}

}  // namespace travero
