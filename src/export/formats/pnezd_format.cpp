#include "export/formats/pnezd_format.h"

#include "export/text/csv_text.h"
#include "export/text/number_format.h"

namespace travero {

std::string pnezdDocument(const ExportSurvey& survey) {
  std::string out;
  for (const ExportStation& s : survey.stations) {
    out += csvField(s.nameText) + ',' + plainText(s.north) + ',' + plainText(s.east) + ',' +
           shortestText(s.elevation) + ',' + csvField(s.remarkText);
    out += kCsvLineEnd;
  }
  return out;
}

}  // namespace travero
