// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/pnezd_format.h"

#include "export/station_runs.h"
#include "export/text/csv_text.h"
#include "export/text/number_format.h"

namespace travero {

namespace {

// The point of station `i`, numbered or named.
void appendPoint(std::string& out, size_t i, const ExportStation& s, bool numberPoints) {
  // With numbering on, the name moves into the description, so station "A1" with the remark "oak"
  // in the third row becomes point 3 with the description "A1 oak". A station without a remark
  // gets no trailing blank.
  std::string description;
  if (numberPoints) {
    out += std::to_string(i + 1);
    description = s.nameText;
    if (!s.remarkText.empty()) {
      description += ' ';
      description += s.remarkText;
    }
  } else {
    appendCsvField(out, s.nameText);
  }
  out += ',';
  appendPlain(out, s.north);
  out += ',';
  appendPlain(out, s.east);
  out += ',';
  appendPlainFloat(out, s.elevation);
  out += ',';
  // The local description is filled only for numbered points. Named ones put their remark here
  // directly, as their name already stands in the first field.
  appendCsvField(out, numberPoints ? description : s.remarkText);
  out += kCsvLineEnd;
}

}  // namespace

std::string pnezdDocument(const ExportSurvey& survey, bool numberPoints, DocumentOutlet* outlet) {
  std::string out;
  const ExportStations& stations = survey.stations;
  reserveDocument(out, 64 * stations.size(), outlet);  // about a line a station
  // The index handed to appendPoint counts from the start of the table, not of the run, so point
  // numbers go on unbroken from one run to the next.
  appendRuns(out, stations.size(), outlet,
             [&stations, numberPoints](size_t first, size_t last, std::string& text) {
               for (size_t i = first; i < last; ++i) {
                 appendPoint(text, i, stations[i], numberPoints);
               }
             });
  return out;
}

}  // namespace travero
