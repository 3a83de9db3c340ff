// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/svx_format.h"

#include "core/program_identity.h"
#include "export/formats/svx_names.h"
#include "export/reading_bounds.h"
#include "export/station_runs.h"
#include "export/text/number_format.h"
#include "export/units.h"

namespace travero {

namespace {

// Writes a leading blank and four decimals, a tenth of a millimetre: 100 feet become " 30.4800".
void appendMetres(std::string& out, double feet) {
  out += ' ';
  appendFixed(out, feet * kMetresPerFoot, 4);
}

// The remark as a comment, and the line's end.
void endLine(const ExportStation& s, std::string& out) {
  // svxCommentText replaces control characters, so a line break in a remark can't end the comment
  // and have the rest read as data.
  if (!s.remarkText.empty()) {
    out += " ; ";
    out += svxCommentText(s.remarkText);
  }
  out += '\n';
}

// Station `i`'s line: its shot as a leg, or its *fix.
void appendStation(std::string& out, const ExportSurvey& survey,
                   const std::vector<std::string>& names, size_t i) {
  const ExportStation& s = survey.stations[i];
  switch (s.kind) {
    case StationKind::kShot:
      // Only a shot's fromRow is used as an index here; under kFromMissing it need not be a row to
      // read from.
      out += names[static_cast<size_t>(s.fromRow)];
      out += ' ';
      out += names[i];
      // The order must match the *data line that svxDocument writes: tape, compass, clino.
      for (float value : {s.leg.tape, s.leg.bearing, s.leg.clino}) {
        out += ' ';
        appendPlainFloat(out, value);
      }
      endLine(s, out);
      break;
    case StationKind::kFromMissing:
      // Three reasons are told apart: the record's FROM is empty, the station names itself, or its
      // FROM is not found. The last reads "; the FROM station of B7, X9, is not in the file".
      out += survey.records[i].fromName.empty() ? "; " + names[i] + " has no FROM station"
             : s.fromRow == static_cast<int>(i)
                 ? "; the FROM station of " + names[i] + " is itself"
                 : "; the FROM station of " + names[i] + ", " + svxCommentText(s.fromText) +
                       ", is not in the file";
      // Ends the comment line, so that the *fix from the case below starts on a line of its own.
      out += ": fixed where the file has it\n";
      [[fallthrough]];
    case StationKind::kAssigned:
      out += "*fix ";
      out += names[i];
      appendMetres(out, s.east);
      appendMetres(out, s.north);
      appendMetres(out, s.elevation);
      endLine(s, out);
      break;
  }
}

}  // namespace

Status svxDocument(const ExportSurvey& survey, std::string& out, DocumentOutlet* outlet) {
  // The legs are the shots: cavern would take an impossible reading for one.
  Status readings = checkReadings(survey.stations);
  // Returns before `out` is touched, so on failure it still holds what the caller had in it.
  if (!readings.ok()) return readings;
  const ExportStations& stations = survey.stations;
  // One name a row, indexed like stations and records; legs, fixes and equates all take theirs
  // from here and so agree.
  const std::vector<std::string> names = svxStationNames(survey);
  out = "; " + svxCommentText(survey.title) + ", exported by travero-export " +
        std::string(kProgramVersion) + "\n";
  out += "; Tapes in feet of 0.3048 m. Each leg is the shot as the program reduced it:\n";
  out += "; the bearing less a declination of " + shortestText(survey.reduction.declination) +
         " degrees, the inclination\n; less a correction of " +
         shortestText(survey.reduction.clinoCorrection) + " degrees.\n";
  if (survey.reduction.unlikeShots > 0) {
    const int legs = survey.reduction.unlikeShots;
    out += "; " + std::to_string(legs) +
           (legs == 1 ? " leg follows its stored deltas, which its readings do not give.\n"
                      : " legs follow their stored deltas, which their readings do not give.\n");
  }
  // These must come before the first leg. Without *case preserve, names differing only in case
  // would become one station.
  out += "*case preserve\n*units tape feet\n*data normal from to tape compass clino\n";
  reserveDocument(out, out.size() + 48 * stations.size(), outlet);  // about a line a station
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    // Only changed names are listed: a record named "A 1" becomes A_201, the blank being hex 20.
    // Repeated names are told apart by the record number, counted from 1.
    if (names[i] == survey.records[i].name) continue;
    out += "; station " + svxCommentText(s.nameText) + " (record " + std::to_string(i + 1) +
           ") is " + names[i] + "\n";
  }
  appendRuns(out, stations.size(), outlet,
             [&survey, &names](size_t first, size_t last, std::string& text) {
               for (size_t i = first; i < last; ++i) appendStation(text, survey, names, i);
             });
  // An equate holds two rows, not names, so it also works for stations that share a name in the
  // survey.
  for (const Equate& e : survey.equates) {
    out += "*equate " + names[static_cast<size_t>(e.first)] + " " +
           names[static_cast<size_t>(e.second)] + "\n";
  }
  return {};
}

}  // namespace travero
