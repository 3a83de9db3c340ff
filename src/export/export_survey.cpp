#include "export/export_survey.h"

#include <utility>

#include "core/station_prefix.h"
#include "export/text/text_encoding.h"

namespace travero {

int ExportSurvey::find(std::string_view name) const {
  return name.empty() ? -1 : names.find(name, records);
}

int ExportSurvey::findTyped(std::string_view typed) const {
  return find(withStationPrefix(typed, header.stationPrefix));
}

ExportSurvey buildExportSurvey(const SurveyHeader& header, StationRows records) {
  ExportSurvey survey;
  survey.header = header;
  survey.records = std::move(records);
  const int count = static_cast<int>(survey.records.size());
  survey.names.addRows(0, count, survey.records);
  survey.stations.reserve(survey.records.size());
  for (int i = 0; i < count; ++i) {
    const StationRecord& r = survey.records[static_cast<size_t>(i)];
    ExportStation s;
    s.nameText = utf8FromBytes(r.name);
    s.fromText = utf8FromBytes(r.fromName);
    s.remarkText = utf8FromBytes(r.remark);
    s.compass = r.compass;
    s.tape = r.tape;
    s.clino = r.clino;
    s.north = r.north;
    s.east = r.east;
    s.fromRow = survey.find(r.fromName);
    if (s.fromRow < 0) {
      s.kind = StationKind::kFromMissing;
    } else if (s.fromRow == i) {
      s.kind = StationKind::kAssigned;
    } else {
      s.kind = StationKind::kShot;
    }
    survey.stations.push_back(std::move(s));
  }
  return survey;
}

}  // namespace travero
