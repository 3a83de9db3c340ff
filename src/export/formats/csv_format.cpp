// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/csv_format.h"

#include "export/text/csv_text.h"
#include "export/text/number_format.h"

namespace travero {

std::string csvDocument(const ExportSurvey& survey) {
  std::string out = "name,from,compass,tape,clino,north,east,elevation,remark";
  out += kCsvLineEnd;
  for (const ExportStation& s : survey.stations) {
    out += csvField(s.nameText) + ',' + csvField(s.fromText);
    for (float value : {s.compass, s.tape, s.clino}) out += ',' + shortestText(value);
    out += ',' + plainText(s.north) + ',' + plainText(s.east) + ',' + shortestText(s.elevation);
    out += ',' + csvField(s.remarkText);
    out += kCsvLineEnd;
  }
  return out;
}

}  // namespace travero
