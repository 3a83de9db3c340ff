/*
 * Turns the file's records into linked stations in the same order, so that a row number means the
 * same in the index, in fromRow and in the station list.
 */
#include "export/export_survey.h"

#include "export/text_encoding.h"

namespace travero {

ExportSurvey buildExportSurvey(const SurveyHeader& header, std::vector<StationRecord> records) {
  ExportSurvey survey;
  survey.header = header;
  survey.index = StationIndex(header.stationPrefix);
  // The names are indexed in a pass of their own, so a FROM can refer to a station further down.
  for (size_t i = 0; i < records.size(); ++i)
    survey.index.add(records[i].name, static_cast<int>(i));
  survey.stations.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    StationRecord& r = records[i];
    ExportStation s;
    s.nameText = utf8FromBytes(r.name);
    s.fromText = utf8FromBytes(r.fromName);
    s.remarkText = utf8FromBytes(r.remark);
    s.compass = r.compass;
    s.tape = r.tape;
    s.clino = r.clino;
    s.north = r.north;
    s.east = r.east;
    s.fromRow = survey.index.find(r.fromName);
    if (s.fromRow < 0) {
      s.kind = StationKind::kFromMissing;
    } else if (s.fromRow == static_cast<int>(i)) {
      s.kind = StationKind::kAssigned;
    } else {
      s.kind = StationKind::kShot;
    }
    // Moved last, because the UTF-8 texts and the FROM lookup above still read these strings.
    s.name = std::move(r.name);
    s.fromName = std::move(r.fromName);
    survey.stations.push_back(std::move(s));
  }
  return survey;
}

}  // namespace travero
