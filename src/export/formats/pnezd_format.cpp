// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/pnezd_format.h"

#include "export/text/csv_text.h"
#include "export/text/number_format.h"

namespace travero {

std::string pnezdDocument(const ExportSurvey& survey, bool numberPoints, DocumentOutlet* outlet) {
  std::string out;
  reserveDocument(out, 64 * survey.stations.size(), outlet);  // about a line a station
  std::string description;
  for (size_t i = 0; i < survey.stations.size(); ++i) {
    const ExportStation& s = survey.stations[i];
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
    appendCsvField(out, numberPoints ? description : s.remarkText);
    out += kCsvLineEnd;
    handOn(out, outlet);
  }
  return out;
}

}  // namespace travero
