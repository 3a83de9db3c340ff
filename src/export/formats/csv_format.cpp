// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/csv_format.h"

#include "export/text/csv_text.h"
#include "export/text/number_format.h"

namespace travero {

std::string csvDocument(const ExportSurvey& survey, DocumentOutlet* outlet) {
  std::string out = "name,from,compass,tape,clino,north,east,elevation,remark";
  out += kCsvLineEnd;
  reserveDocument(out, out.size() + 96 * survey.stations.size(), outlet);  // a line a station
  for (const ExportStation& s : survey.stations) {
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
    handOn(out, outlet);
  }
  return out;
}

}  // namespace travero
