// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/pnezd_format.h"

#include "export/text/csv_text.h"
#include "export/text/number_format.h"

namespace travero {

std::string pnezdDocument(const ExportSurvey& survey, bool numberPoints) {
  std::string out;
  for (size_t i = 0; i < survey.stations.size(); ++i) {
    const ExportStation& s = survey.stations[i];
    std::string point = csvField(s.nameText);
    std::string description = s.remarkText;
    if (numberPoints) {
      point = std::to_string(i + 1);
      description = s.remarkText.empty() ? s.nameText : s.nameText + " " + s.remarkText;
    }
    out += point + ',' + plainText(s.north) + ',' + plainText(s.east) + ',' +
           plainFloatText(s.elevation) + ',' + csvField(description);
    out += kCsvLineEnd;
  }
  return out;
}

}  // namespace travero
