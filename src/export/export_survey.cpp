// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/export_survey.h"

#include <utility>

#include "core/station_prefix.h"
#include "export/station_runs.h"
#include "export/text/number_format.h"
#include "export/text/text_encoding.h"

namespace travero {

namespace {

// The row the A command makes: its own FROM, no readings, " c0 t0" typed.
bool isAssigned(const StationRecord& r) {
  return r.fromName == r.name && r.compass == 0 && r.tape == 0 && r.clino == 0 &&
         r.originalInput == " c0 t0";
}

}  // namespace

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
  const size_t count = survey.records.size();
  survey.names.addRows(0, static_cast<int>(count), survey.records);
  // Each station is made from its record alone and the index, which no
  // run changes: a large survey's are made in runs on a few threads.
  survey.stations.resize(count);
  forEachRun(count, [&survey](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
      const StationRecord& r = survey.records[i];
      ExportStation& s = survey.stations[i];
      s.nameText = utf8FromBytes(r.name);
      s.fromText = utf8FromBytes(r.fromName);
      s.remarkText = utf8FromBytes(r.remark);
      s.compass = r.compass;
      s.tape = r.tape;
      s.clino = r.clino;
      s.deltaNorth = r.deltaNorth;
      s.deltaEast = r.deltaEast;
      s.north = decimalValue(r.north);
      s.east = decimalValue(r.east);
      s.fromRow = survey.find(r.fromName);
      if (isAssigned(r)) {
        s.kind = StationKind::kAssigned;
      } else if (s.fromRow < 0 || s.fromRow == static_cast<int>(i)) {
        s.kind = StationKind::kFromMissing;
      } else {
        s.kind = StationKind::kShot;
      }
    }
  });
  return survey;
}

}  // namespace travero
