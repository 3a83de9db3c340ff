// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/shot_editing.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "core/station_lookup.h"
#include "survey/measurement_parser.h"
#include "survey/reduction.h"
#include "survey/shot_entry.h"
#include "survey/shot_readings.h"

namespace travero {

namespace {

// Runs the editing questions as a small state machine: each ask function puts one question, stores
// an accepted answer in the table and returns the state to go to next. editingDialogue loops over
// these states and holds the row index, which askTo sets and the later questions use. Inserting
// and deleting shift rows, so both lead back to the first question, where a row has to be picked
// again. Readings go through the survey parsers before a range check, and a refused one brings the
// same question once more.
enum class EditState {
  kAskChange,
  kAskTo,
  kAskFrom,
  kAskCompass,
  kAskTape,
  kAskIncl,
  kAskRemark,
  kDone,
};

constexpr PromptMark kPlain = PromptMark::kWithoutQuestionMark;

bool isBack(const std::string& answer) {
  return answer == "-";
}

void appendTyped(ProgramState& state, int row, std::string_view code, const std::string& answer) {
  state.stations.update(row, [&](StationRecord& r) { recordReply(r.originalInput, code, answer); });
}

EditState askChange(Console& console) {
  console.print("Wanna change sump'un? N");
  if (askKey(console) != "Y") return EditState::kDone;
  console.printLine("Delete station with OLD FROM=DELETE");
  console.printLine("Insert before station with OLD FROM=INSERT.");
  console.printLine("<RETURN> leaves old value.");
  return EditState::kAskTo;
}

EditState askTo(ProgramState& state, Console& console, int& editIndex) {
  std::string answer = promptText(console, "TO->", kPlain);
  // Tested before the lookup, so neither an empty answer nor "-" is searched for as a station
  // name.
  if (answer.empty() || isBack(answer)) return EditState::kAskChange;
  const std::optional<int> foundIndex = findStation(state, console, answer, NameForm::kTyped).row;
  if (!foundIndex) return EditState::kAskChange;
  // Written only once the name is found; the questions that follow rely on it being the index of
  // an existing row.
  editIndex = *foundIndex;
  return EditState::kAskFrom;
}

EditState askFrom(ProgramState& state, Console& console, int editIndex) {
  console.printLine("OLD FROM= " + std::string(state.stations.row(editIndex).fromName));
  std::string answer = promptText(console, "New FROM->", kPlain);
  if (isBack(answer)) return EditState::kAskTo;
  // The command words are tested before the lookup, so a station named INSERT or DELETE cannot be
  // given as the new FROM by typing just that word.
  if (answer == "INSERT" || answer == "insert") {
    // insertShot makes this test too; making it here first keeps announceThinking from running
    // when there is no room.
    if (!refuseWhenFull(state, console)) {
      announceThinking(console);
      insertShot(state, console, editIndex);
    }
    return EditState::kAskChange;
  }
  if (answer == "DELETE" || answer == "delete") {
    announceThinking(console);
    deleteShot(state, console, editIndex);
    return EditState::kAskChange;
  }
  if (answer.empty()) return EditState::kAskCompass;
  const FoundStation from = findStation(state, console, answer, NameForm::kTyped);
  if (!from.row) return EditState::kAskChange;
  // Stores the name that the lookup returned rather than the answer as it was typed.
  state.stations.update(editIndex, [&](StationRecord& r) { r.fromName = from.name; });
  return EditState::kAskCompass;
}

void tryAgain(Console& console) {
  console.bell();
  console.printLine("Try again!");
}

EditState askCompass(ProgramState& state, Console& console, int editIndex) {
  console.printLine("Old COMP= " + numberText(state.stations.row(editIndex).compass));
  std::string answer = promptText(console, "NEW COMP->", kPlain);
  if (answer.empty()) return EditState::kAskTape;
  if (isBack(answer)) return EditState::kAskFrom;
  // Recorded before it is tested, so a rejected reading is kept too.
  appendTyped(state, editIndex, kEditedCompassItem, answer);
  ConsoleDiagnostics diagnostics(console);
  float v = parseCompass(answer, state.settings, diagnostics);
  // Both ends are valid, so 0 and 360 each pass. The test sees the converted value: with a compass
  // in gradians, a typed 100 is 100 * 0.9 = 90 here.
  if (v < 0 || v > 360) {
    tryAgain(console);
    return EditState::kAskCompass;
  }
  state.stations.update(editIndex, [&](StationRecord& r) { r.compass = v; });
  return EditState::kAskTape;
}

EditState askTape(ProgramState& state, Console& console, int editIndex) {
  console.printLine("Old TAPE = " + numberText(state.stations.row(editIndex).tape));
  std::string answer = promptText(console, "New TAPE->", kPlain);
  if (answer.empty()) return EditState::kAskIncl;
  if (isBack(answer)) return EditState::kAskCompass;
  ConsoleDiagnostics diagnostics(console);
  float v = parseTape(answer, state.settings, diagnostics);
  // Zero passes. The value is already in feet: with a tape in feet, 5/6 has become 5 + 6/12 = 5.5.
  if (v < 0) {
    tryAgain(console);
    return EditState::kAskTape;
  }
  // Unlike the compass answer, this one is recorded together with the accepted value, so a refused
  // tape reading leaves the row as it was.
  state.stations.update(editIndex, [&](StationRecord& r) {
    r.tape = v;
    recordReply(r.originalInput, kEditedTapeItem, answer);
  });
  return EditState::kAskIncl;
}

EditState askIncl(ProgramState& state, Console& console, int editIndex) {
  // With no clinometer in use the question is skipped and the inclination stored in the row stays.
  if (clinometerUnit(state.settings.clinoMode) == ClinometerUnit::kNone) {
    return EditState::kAskRemark;
  }
  console.printLine("Old INCL =" + numberText(state.stations.row(editIndex).clino));
  std::string answer = promptText(console, "New INCL->", PromptMark::kWithQuestionMark);
  if (answer.empty()) return EditState::kAskRemark;
  if (isBack(answer)) return EditState::kAskTape;
  ConsoleDiagnostics diagnostics(console);
  float v = parseClino(answer, state.settings, diagnostics);
  // The limits apply to degrees from level, after conversion: a semicircular reading of 100
  // arrives as 100 - 90 = 10 and passes, while 190 arrives as 100 and is refused.
  if (v < -90 || v > 90) {
    console.printLine("Incl out of range.");
    return EditState::kAskIncl;
  }
  state.stations.update(editIndex, [&](StationRecord& r) {
    recordReply(r.originalInput, kEditedInclinometerItem, answer);
    r.clino = v;
  });
  return EditState::kAskRemark;
}

EditState askRemark(ProgramState& state, Console& console, int editIndex) {
  console.printLine("Old remark= " + std::string(state.stations.row(editIndex).remark));
  std::string answer = promptWholeLine(console, "New remark->");
  // Enter keeps the old remark; it does not clear it.
  if (answer.empty()) return EditState::kAskChange;
  if (isBack(answer)) return EditState::kAskTape;
  state.stations.update(editIndex, [&](StationRecord& r) { r.remark = answer; });
  return EditState::kAskChange;
}

}  // namespace

void editingDialogue(ProgramState& state, Console& console) {
  // The 0 is only a placeholder: each state that reads the index is first reached through a
  // successful askTo.
  int editIndex = 0;
  EditState at = EditState::kAskChange;
  while (at != EditState::kDone) {
    switch (at) {
      case EditState::kAskChange:
        at = askChange(console);
        break;
      case EditState::kAskTo:
        at = askTo(state, console, editIndex);
        break;
      case EditState::kAskFrom:
        at = askFrom(state, console, editIndex);
        break;
      case EditState::kAskCompass:
        at = askCompass(state, console, editIndex);
        break;
      case EditState::kAskTape:
        at = askTape(state, console, editIndex);
        break;
      case EditState::kAskIncl:
        at = askIncl(state, console, editIndex);
        break;
      case EditState::kAskRemark:
        at = askRemark(state, console, editIndex);
        break;
      case EditState::kDone:
        break;
    }
  }
}

bool insertShot(ProgramState& state, Console& console, int index) {
  if (refuseWhenFull(state, console)) return false;
  // Inserting at 3 puts a copy of row 3 at index 3 and moves the original to 4, so the new shot
  // starts out with its successor's values.
  state.stations.insert(index, recordOf(state.stations.row(index)));
  enterShot(state, console, index);  // whatever it leaves unset keeps the copy
  console.printLine("This may have made a hole in your data");
  // Has to follow enterShot, since before it the row still holds the copied readings.
  reduceShot(state, console, index);
  return true;
}

void deleteShot(ProgramState& state, Console& console, int index) {
  state.stations.erase(index);
  // With five rows, erasing index 4 leaves a count of 4, and 4 >= 4 returns before a row past the
  // end is read.
  if (index >= state.stationCount()) return;  // the last row: nothing moved in
  const StationRow moved = state.stations.row(index);
  // The stored FROM is looked up with NameForm::kWhole, unlike the typed answers above. Only this
  // one row is checked.
  if (!findStation(state, console, moved.fromName, NameForm::kWhole).row) {
    console.printLine(std::string(moved.fromName) + " was referenced by " +
                      std::string(moved.name));
  }
}

}  // namespace travero
