// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/book_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/diagnostics.h"
#include "core/number_text.h"
#include "import/shown_text.h"
#include "survey/shot_readings.h"

namespace travero {

namespace {

// Number text without its blanks.
std::string plain(double value) {
  // The value is narrowed to a float first, so a double computed here, such as a disagreement of
  // bearings, shows no more digits than a reading does.
  std::string text = numberText(static_cast<float>(value));
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// An angle in degrees, "1 degree" in the singular.
std::string degrees(double value) {
  const std::string text = plain(value);
  // The text is compared and not the value, so the singular follows what is printed, even where
  // the value only rounds to 1.
  return text + (text == "1" || text == "-1" ? " degree" : " degrees");
}

std::string counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// How far a back bearing is from the reverse of the fore bearing, in
// degrees (0 to 180), each less its declination.
double foreBackDisagreement(float fore, float back, const InstrumentSettings& settings) {
  const double reverse = double(fore) - settings.declination + 180;
  // fmod keeps the sign of its first argument, hence the step up by 360. Fore 350 and back 172
  // without declinations: the reverse is 530, 172 - 530 = -358, plus 360 is 2, and the smaller of
  // 2 and 358 is 2 degrees apart.
  double apart = std::fmod(double(back) - settings.backDeclination - reverse, 360.0);
  if (apart < 0) apart += 360;
  return std::min(apart, 360 - apart);
}

}  // namespace

std::string checkSummary(const ImportedBook& book, const ImportSettings& settings,
                         std::string_view bookName) {
  const StationTable& stations = book.stations;
  // Rows that only moved a station count as neither, so the two counts can add up to less than the
  // book's rows.
  int assigned = 0;
  int shots = 0;
  for (const ImportedRow& r : book.rows) {
    assigned += r.kind == RowKind::kAssigned ? 1 : 0;
    shots += r.kind == RowKind::kShot ? 1 : 0;
  }
  std::string out = std::string(bookName) + ": " +
                    counted(stations.count(), "station", "stations") + ", " +
                    std::to_string(assigned) + " assigned and " + std::to_string(shots) + " shot\n";
  // The extents start from row 0, which an empty table does not have.
  if (stations.count() > 0) {
    float north[2] = {stations.row(0).north, stations.row(0).north};
    float east[2] = {stations.row(0).east, stations.row(0).east};
    for (int i = 1; i < stations.count(); ++i) {
      const StationRow s = stations.row(i);
      north[0] = std::min(north[0], s.north);
      north[1] = std::max(north[1], s.north);
      east[0] = std::min(east[0], s.east);
      east[1] = std::max(east[1], s.east);
    }
    out += "  north " + plain(north[0]) + " to " + plain(north[1]) + ", east " + plain(east[0]) +
           " to " + plain(east[1]) + " (feet)\n";
  }
  out += "  clinometer correction applied: " + degrees(settings.instruments.clinoCorrection) +
         " (the survey file does not store it)\n";

  std::vector<int> lineOfRow(static_cast<size_t>(stations.count()), 0);
  for (const ImportedRow& r : book.rows) {
    if (r.kind != RowKind::kMoved) lineOfRow[static_cast<size_t>(r.row)] = r.line;
  }
  std::string moved;
  int backs = 0;
  std::string disagreeing;
  std::string repeated;
  SilentDiagnostics unheard;
  for (const ImportedRow& r : book.rows) {
    // The table is read as it stands after the whole import, so a station moved twice shows its
    // last position at both lines.
    const StationRow s = stations.row(r.row);
    const std::string at = "    line " + std::to_string(r.line) + ": ";
    if (r.kind == RowKind::kMoved) {
      moved +=
          at + shownText(s.name) + " to north " + plain(s.north) + ", east " + plain(s.east) + "\n";
    }
    if (r.kind != RowKind::kShot) continue;
    if (!r.back.empty()) {
      ++backs;
      // The import keeps the back bearing as text only, so it is parsed here; the parser's own
      // messages go to `unheard`, as the lists below say what matters.
      const ShotReading back = compassReading(r.back, settings.instruments, unheard);
      const std::string shot = at + shownText(s.name) + " from " + shownText(s.fromName) +
                               ": fore " + plain(s.compass) + ", back ";
      if (!back.inRange) {
        disagreeing += shot + shownText(r.back) + ", which is no compass reading\n";
      } else if (const double apart =
                     foreBackDisagreement(s.compass, back.value, settings.instruments);
                 apart > 0.5) {
        // Exactly half a degree still agrees. The fore compared is the value the shot was stored
        // with.
        disagreeing += shot + plain(back.value) + " (" + degrees(apart) + " apart)\n";
      }
    }
    // `repeatsRow` is a row of the table, turned into a line of the book for the reader.
    if (r.repeatsRow) {
      repeated += at + shownText(s.name) + ", the name of line " +
                  std::to_string(lineOfRow[static_cast<size_t>(*r.repeatsRow)]) + "\n";
    }
  }
  if (!moved.empty()) {
    out += "  assigned stations moved, as A moves a station typed again:\n" + moved;
  }
  if (!disagreeing.empty()) {
    out += "  fore and back bearings more than half a degree apart:\n" + disagreeing;
  } else if (backs > 0) {
    // Said only when there was a back bearing to compare; a book without them gets no line on the
    // matter.
    out += "  every back bearing is within half a degree of its fore bearing\n";
  }
  if (repeated.empty()) {
    out += "  no TO name repeats an earlier station's\n";
  } else {
    out += "  TO names that repeat an earlier station's:\n" + repeated +
           "  warning: a closing station needs a name of its own (as 7 for 1 at the Hollow "
           "Lot), since C and every lookup find the first row of a name\n";
  }
  return out;
}

}  // namespace travero
