// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/shot_entry.h"

#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "core/dialogue.h"
#include "core/free_space.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "core/station_lookup.h"
#include "platform/console.h"
#include "survey/assign_coordinates.h"
#include "survey/reduction.h"
#include "survey/shot_readings.h"

namespace travero {

namespace {

// Asks for a shot one prompt at a time, as a state machine, and repeats that for a run of shots.
// Each prompt method writes its reply into the row at once and returns the Step to take next;
// run() loops until a step stands for an outcome. shootStations gives the dialogue the row just
// past those in use, so a shot broken off midway is not counted, and reduces and commits the row
// only on completion. stationPrefix and lastStation carry over from shot to shot.
enum class Step {
  kTo,
  kFrom,
  kCompass,
  kBackcompass,
  kTape,
  kInclination,
  kOffset,
  kRemark,
  kStop,
  kAgain,
  kComplete,
};

// One shot's dialogue; each state returns the next.
class ShotDialogue {
 public:
  ShotDialogue(ProgramState& state, Console& console, int row)
      : state_(state), console_(console), row_(row) {}

  ShotOutcome run() {
    Step step = Step::kTo;
    for (;;) {
      // There is no default case: a Step without a case here would leave step unchanged and loop
      // forever.
      switch (step) {
        case Step::kTo:
          step = to();
          break;
        case Step::kFrom:
          step = from();
          break;
        case Step::kCompass:
          step = compass();
          break;
        case Step::kBackcompass:
          step = backcompass();
          break;
        case Step::kTape:
          step = tape();
          break;
        case Step::kInclination:
          step = inclination();
          break;
        case Step::kOffset:
          step = offset();
          break;
        case Step::kRemark:
          step = remark();
          break;
        case Step::kStop:
          return ShotOutcome::kStop;
        case Step::kAgain:
          return ShotOutcome::kAgain;
        case Step::kComplete:
          return ShotOutcome::kComplete;
      }
    }
  }

 private:
  std::string ask(const char* prompt) {
    return promptText(console_, prompt, PromptMark::kWithoutQuestionMark);
  }

  template <typename Change>
  void change(Change c) {
    state_.stations.update(row_, c);
  }

  // Items are added, never replaced, so a reading asked for again leaves its earlier reply in the
  // record, in front of the new one.
  void record(std::string_view code, const std::string& reply) {
    change([&](StationRecord& r) { recordReply(r.originalInput, code, reply); });
  }

  void rejected(const char* message) {
    console_.bell();
    console_.printLine(message);
  }

  Step to() {
    reportFreeSpace(state_, console_, FreeSpaceUse::kShotEntry);
    console_.printLine();
    console_.print("TO ->" + state_.stationPrefix);
    const std::string reply = ask("");
    if (reply.empty()) return Step::kStop;
    // No prompt comes before this one, so "-" ends the dialogue with kAgain, and shootStations
    // starts over on the same row.
    if (reply == "-") return Step::kAgain;
    change([&](StationRecord& r) { r.name = state_.stationPrefix + reply; });
    return Step::kFrom;
  }

  Step from() {
    for (;;) {
      console_.print("FROM is " + state_.lastStation + " -> ");
      // Escape here leaves the shot; at every other prompt it clears the line.
      const std::string reply =
          promptText(console_, "", PromptMark::kWithoutQuestionMark, EscapeKey::kEndsLine);
      if (reply == "-") return Step::kTo;
      if (reply.starts_with(keys::kEscape)) return Step::kStop;
      // The default is a name as the table holds it, not as typed: a
      // back-quote that leads it is part of it.
      const FoundStation from =
          reply.empty() ? findStation(state_, console_, state_.lastStation, NameForm::kWhole)
                        : findStation(state_, console_, reply, NameForm::kTyped);
      // The row and lastStation stay untouched until a FROM is found.
      if (!from.row) continue;
      change([&](StationRecord& r) {
        r.fromName = from.name;
        // Stepping back to FROM and accepting one starts the record afresh, so items of the
        // readings given up do not stay in it.
        r.originalInput.clear();
      });
      // The next shot's FROM thus defaults to this shot's TO: with prefix "A" and reply "2", the
      // next prompt offers A2.
      state_.lastStation = state_.stations.row(row_).name;
      return Step::kCompass;
    }
  }

  Step compass() {
    for (;;) {
      const std::string reply = ask("Compass ->");
      if (reply == "-") return Step::kFrom;
      // Recorded before the range check, so a rejected reply stays in originalInput, while the
      // row's compass is set from an accepted one only.
      record(kCompassItem, reply);
      const ShotReading r = compassReading(reply, state_.settings, diagnostics_);
      if (!r.inRange) {
        rejected("Compass out of range. Try again!");
        continue;
      }
      change([&](StationRecord& s) { s.compass = r.value; });
      console_.printLine("COMPASS " + numberText(r.value));
      return state_.settings.backsightInUse != 0 ? Step::kBackcompass : Step::kTape;
    }
  }

  // The reply is kept as text only: it is not parsed or range-checked, and the compass value stays
  // as it was.
  Step backcompass() {
    const std::string reply = ask("Backcompass ->");
    if (reply == "-") return Step::kCompass;
    record(kBackcompassItem, reply);
    return Step::kTape;
  }

  Step tape() {
    const std::string reply = ask("Tape ->");
    record(kTapeItem, reply);
    if (reply == "-") return Step::kCompass;
    const ShotReading r = tapeReading(reply, state_.settings, diagnostics_);
    if (!r.inRange) {
      rejected("Try that again!");
      return Step::kCompass;
    }
    change([&](StationRecord& s) { s.tape = r.value; });
    console_.printLine("TAPE " + numberText(r.value));
    return Step::kInclination;
  }

  Step inclination() {
    // Without a clinometer no prompt is shown and this 0 is stored, replacing whatever inclination
    // the row held before.
    float clino = 0;
    if (clinometerInUse(state_.settings)) {
      for (;;) {
        const std::string reply = ask("Inclinometer ->");
        if (reply == "-") return Step::kCompass;
        record(kInclinometerItem, reply);
        const ShotReading r = clinoReading(reply, state_.settings, diagnostics_);
        clino = r.value;
        if (r.inRange) break;
        rejected("Inclinometer out of range. Try again.");
      }
    }
    change([&](StationRecord& s) { s.clino = clino; });
    console_.printLine("Inclinometer is " + numberText(clino));
    return state_.settings.offsetsInUse != 0 ? Step::kOffset : Step::kRemark;
  }

  // Like the backcompass, the offset goes into originalInput alone; reduceShotFrom works from
  // compass, tape and clino and never sees it.
  Step offset() {
    const std::string reply = ask("Right offset -> ");
    if (reply == "-") return Step::kInclination;
    record(kOffsetItem, reply);
    return Step::kRemark;
  }

  Step remark() {
    const std::string reply = promptWholeLine(console_, "Remark ->");
    if (reply == "-") return Step::kTape;
    change([&](StationRecord& s) { s.remark = reply; });
    return Step::kComplete;
  }

  ProgramState& state_;
  Console& console_;
  // Must stay declared after console_: members are initialised in the order of declaration, and
  // this one is built from it.
  ConsoleDiagnostics diagnostics_{console_};
  const int row_;
};

}  // namespace

ShotOutcome enterShot(ProgramState& state, Console& console, int row) {
  return ShotDialogue(state, console, row).run();
}

void shootStations(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  if (state.stationCount() == 0) {
    console.printLine("You ain't got nowheres to start!");
    pauseForKey(console);
    assignCoordinates(state, platform);
  }
  if (refuseWhenFull(state, console)) return;
  console.printLine("Shoot stations");
  console.print("Prefix stations with \"" + state.stationPrefix + "\"? Y");
  if (askKey(console) == "N") {
    state.stationPrefix =
        promptText(console, "New station name prefix ->", PromptMark::kWithoutQuestionMark);
  }
  for (;;) {
    if (refuseWhenFull(state, console)) return;
    const int row = state.stationCount();
    switch (enterShot(state, console, row)) {
      case ShotOutcome::kStop:
        return;
      case ShotOutcome::kAgain:
        break;
      case ShotOutcome::kComplete:
        // Reduced before the commit, so the row comes into use with its deltas set. The returned
        // row is ignored: even if the FROM lookup fails here, the shot is committed, its north and
        // east as they were.
        reduceShot(state, console, row);
        state.stations.commitNext();
        break;
    }
  }
}

}  // namespace travero
