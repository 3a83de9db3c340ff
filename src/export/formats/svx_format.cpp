#include "export/formats/svx_format.h"

#include "core/program_identity.h"
#include "export/formats/svx_names.h"
#include "export/text/number_format.h"
#include "export/units.h"

namespace travero {

namespace {

std::string metres(float feet) {
  return fixedText(decimalValue(feet) * kMetresPerFoot, 4);
}

std::string remark(const ExportStation& s) {
  return s.remarkText.empty() ? "" : " ; " + svxCommentText(s.remarkText);
}

std::string bearing(float compass, float declination) {
  float b = compass - declination;
  if (b < 0) b += 360;
  if (b >= 360) b -= 360;
  return shortestText(b);
}

}  // namespace

std::string svxDocument(const ExportSurvey& survey) {
  const std::vector<ExportStation>& stations = survey.stations;
  const std::vector<std::string> names = svxStationNames(survey.records);
  std::string out = "; " + svxCommentText(survey.title) + ", exported by travero-export " +
                    std::string(kProgramVersion) + "\n";
  out += "; Tapes in feet of 0.3048 m; each bearing is the compass reading less the file's\n";
  out += "; declination of " + shortestText(survey.header.settings.declination) +
         " degrees, as the program reduced it.\n";
  out += "*case preserve\n*units tape feet\n*data normal from to tape compass clino\n";
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    if (names[i] == survey.records[i].name) continue;
    out += "; station " + svxCommentText(s.nameText) + " (record " + std::to_string(i + 1) +
           ") is " + names[i] + "\n";
  }
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    switch (s.kind) {
      case StationKind::kShot:
        out += names[static_cast<size_t>(s.fromRow)] + " " + names[i] + " " + shortestText(s.tape) +
               " " + bearing(s.compass, survey.header.settings.declination) + " " +
               shortestText(s.clino) + remark(s) + "\n";
        break;
      case StationKind::kFromMissing:
        out += survey.records[i].fromName.empty()
                   ? "; " + names[i] + " has no FROM station"
                   : "; the FROM station of " + names[i] + ", " + svxCommentText(s.fromText) +
                         ", is not in the file";
        out += ": fixed where the file has it\n";
        [[fallthrough]];
      case StationKind::kAssigned:
        out += "*fix " + names[i] + " " + metres(s.east) + " " + metres(s.north) + " " +
               metres(s.elevation) + remark(s) + "\n";
        break;
    }
  }
  for (const Equate& e : survey.equates) {
    out += "*equate " + names[static_cast<size_t>(e.first)] + " " +
           names[static_cast<size_t>(e.second)] + "\n";
  }
  return out;
}

}  // namespace travero
