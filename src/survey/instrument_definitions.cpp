// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/instrument_definitions.h"

#include <string>
#include <utility>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "core/units.h"

namespace travero {

namespace {

// Walks the user through the instrument settings and writes each answer straight into the program
// state. The letter helpers turn the stored setting back into the key that selects it, so a prompt
// can offer the current choice. Most settings are numbers that the measurement parsers later use,
// either as a factor or as a marker for a notation. The compass question can restart the walk, the
// distance, clinometer and extension questions repeat by themselves, and the closing question
// decides whether to go round again.
std::string compassLetter(CompassNotation notation) {
  switch (notation) {
    case CompassNotation::kQuadrant:
      return "Q";
    case CompassNotation::kGradians:
      return "G";
    case CompassNotation::kAzimuth:
      break;
  }
  return "A";
}

std::string distanceLetter(TapeUnit unit) {
  switch (unit) {
    case TapeUnit::kFeet:
      return "F";
    case TapeUnit::kMeters:
      return "M";
    case TapeUnit::kPoles:
      return "P";
    case TapeUnit::kChains:
      return "C";
    // Paces share the final return, whose Q is the key that selects them in distanceQuestion.
    case TapeUnit::kPaces:
      break;
  }
  return "Q";
}

// The unit a clinometer is offered in; with none, degrees.
std::string clinometerLetter(ClinometerUnit unit) {
  switch (unit) {
    case ClinometerUnit::kGradians:
      return "G";
    case ClinometerUnit::kSemicircular:
      return "S";
    case ClinometerUnit::kNone:
    case ClinometerUnit::kDegrees:
      break;
  }
  return "D";
}

float askDecimal(Console& console, const char* prompt) {
  return promptDecimal(console, prompt, PromptMark::kWithoutQuestionMark);
}

// "label value? Y": "N" asks for a new value, any other key keeps it.
void keepOrAsk(Console& console, const std::string& label, float& setting, const char* prompt) {
  console.print(label + numberText(setting) + "? Y");
  if (askKey(console) == "N") setting = askDecimal(console, prompt);
}

// False when the key was no choice: the whole dialogue starts again.
bool compassQuestion(ProgramState& state, Console& console) {
  InstrumentSettings& s = state.settings;
  console.clear();
  console.printLine("Instrument parameters");
  console.printLine();
  console.printLine("A = Azimuth");
  console.printLine(" G = gradians");
  console.printLine("; Q = Quadrants");
  console.printLine("[May be degrees/minutes][Multiple readings separated by \";\"]");
  console.print("How do you prefer your compass? " + compassLetter(compassNotation(s.QZ)));
  const std::string key = askKey(console);
  if (key == "A") {
    // QZ selects a notation through compassNotation and is not itself a factor: parseCompass
    // multiplies gradians by its own 0.9, so 100 gradians become 90 degrees.
    s.QZ = 0;
  } else if (key == "Q") {
    s.QZ = 1;
  } else if (key == "G") {
    s.QZ = 0.9f;
  } else if (!isEnter(key)) {
    printKey(console, key);
    console.printLine(" is not a choice!");
    // The restart clears the screen at once, so without this wait the message would vanish before
    // it could be read.
    pauseForKey(console);
    return false;
  }
  return true;
}

void backcompassQuestion(ProgramState& state, Console& console) {
  InstrumentSettings& s = state.settings;
  console.print("Using backcompass? N");
  if (askKey(console) != "Y") {
    // Only the flag is reset; the declination keeps its value and is offered again when the
    // backcompass is next turned on.
    s.backsightInUse = 0;
    return;
  }
  console.printLine("Backcompass not supported. But I'll write them down on the");
  console.printLine("disk if you want.");
  s.backsightInUse = 1;
  keepOrAsk(console, "Backcompass declination of ", s.backDeclination,
            "Backcompass declination ->");
}

void distanceQuestion(ProgramState& state, Console& console) {
  InstrumentSettings& s = state.settings;
  for (;;) {
    console.printLine("F = Feet [May be feet/inches]");
    console.printLine("M = Meters");
    console.printLine("P = Poles or rods [May be poles/links]");
    console.printLine("C = Gunter Chains [May be chains/links]");
    console.printLine("Q = Pace [User defined]");
    console.print("And how do you measure your distance? " +
                  distanceLetter(tapeUnit(s.tapeFactor)));
    const std::string key = askKey(console);
    if (key == "F") {
      // The factor is the number of feet in one tape unit, and parseTape multiplies by it. Feet
      // therefore need 1, and a pace length of 3 turns a reading of 10 into 30 feet.
      s.tapeFactor = 1;
    } else if (key == "M") {
      s.tapeFactor = kFeetPerMeter;
    } else if (key == "P") {
      s.tapeFactor = kFeetPerPole;
    } else if (key == "C") {
      s.tapeFactor = kFeetPerChain;
    } else if (key == "Q") {
      s.tapeFactor = promptDecimal(console, "Length, in feet -> ", PromptMark::kWithQuestionMark);
    } else if (!isEnter(key)) {
      printKey(console, key);
      console.printLine(" no good");
      // Shows the whole list of units again; the factor has not been touched by the wrong key.
      continue;
    }
    return;
  }
}

void clinometerQuestion(ProgramState& state, Console& console) {
  InstrumentSettings& s = state.settings;
  // Taken before the loop, because clinoMode is overwritten inside it and a repeated question must
  // still offer the original state.
  const bool inUse = clinometerUnit(s.clinoMode) != ClinometerUnit::kNone;
  const std::string shown = inUse ? "Y" : "N";
  // The unit offered is the one in use, so that Enter all through the
  // dialogue keeps a gradian or protractor clinometer as it was.
  const float unitBefore = inUse ? s.clinoMode : 1;
  const std::string unitShown = clinometerLetter(clinometerUnit(s.clinoMode));
  for (;;) {
    console.print("Using clinometer? " + shown);
    const std::string keyAnswer = askKey(console);
    // Enter stands for the letter shown, so it keeps a clinometer that is in use and also keeps
    // one switched off.
    const std::string answer = isEnter(keyAnswer) ? shown : keyAnswer;
    if (answer != "Y") {
      // Zero marks no clinometer: the correction question is then skipped here, and so is the
      // inclination question when a shot is edited.
      s.clinoMode = 0;
      return;
    }
    // Set ahead of the unit question, so D needs no branch of its own. parseClino multiplies by
    // this value, and 1 leaves degrees unchanged.
    s.clinoMode = 1;
    console.printLine("D = degrees [May be degrees/minutes]");
    console.printLine("G = gradians");
    console.printLine("S = semicircular protractor");
    console.print("D G S " + unitShown);
    const std::string unit = askKey(console);
    if (unit == "G") {
      // Here the value really is the factor: parseClino turns 50 gradians into 50 * 0.9 = 45
      // degrees.
      s.clinoMode = 0.9f;
    } else if (unit == "S") {
      // A marker, not a factor: for a protractor parseClino subtracts 90 instead of multiplying,
      // so a reading of 120 becomes 30.
      s.clinoMode = 2;
    } else if (isEnter(unit)) {
      // Puts back the mode from before the loop, undoing the 1 set above; if no clinometer was in
      // use, that is 1, degrees.
      s.clinoMode = unitBefore;
    } else if (unit != "D") {
      // An unknown unit goes back to the question whether a clinometer is used at all, not just to
      // the unit.
      continue;
    }
    return;
  }
}

void offsetsQuestion(ProgramState& state, Console& console) {
  console.print("Using offsets? N");
  if (askKey(console) == "Y") {
    state.settings.offsetsInUse = 1;
    console.printLine("Offsets not supported in simple program.");
  } else {
    state.settings.offsetsInUse = 0;
  }
}

// A drive is one character; Enter or a key without a character keeps the
// drive that was, rather than naming a drive no file name can carry.
bool isDriveKey(const std::string& key) {
  // The bounds leave out the space, control characters and bytes from 127 up; the size test leaves
  // out keys reported as longer names or as several bytes.
  return key.size() == 1 && key[0] > ' ' && key[0] < 127;
}

void driveQuestion(ProgramState& state, Console& console) {
  console.print("Put the data on drive " + state.dataDrive + "? Y");
  if (askKey(console) != "N") return;
  console.print("Data drive ->");
  const std::string key = upperCaseKey(console.readKey());
  // A typed b is stored as "B:". A key that is refused changes nothing, and the line below then
  // shows the drive still in force.
  if (isDriveKey(key)) state.dataDrive = key + ":";
  console.printLine(state.dataDrive);
}

// Characters, not bytes: a letter typed as several bytes counts once.
size_t characterCount(const std::string& text) {
  size_t count = 0;
  // In UTF-8 each byte after the first of a character has the form 10xxxxxx, and those are
  // skipped. An accented letter of two bytes thus adds 1.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

void extensionQuestion(ProgramState& state, Console& console) {
  for (;;) {
    console.print("With an extension of " + state.dataExtension + "? Y");
    if (askKey(console) != "N") return;
    // The dot is supplied here because the prompt already shows it; the user types only what
    // follows.
    std::string extension(1, '.');
    extension += promptText(console, "Extension ->.", PromptMark::kWithoutQuestionMark);
    state.dataExtension = std::move(extension);
    // The limit of 4 counts the dot: ".dat" has 4 characters and passes, ".data" has 5 and is
    // asked for again.
    if (characterCount(state.dataExtension) <= 4) return;
    console.printLine("Extension too long!  " + state.dataExtension);
    console.bell();
  }
}

}  // namespace

void instrumentDefinitions(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  InstrumentSettings& s = state.settings;
  for (;;) {
    // An invalid compass key restarts the walk from its first question, before any of the later
    // ones are put.
    if (!compassQuestion(state, console)) continue;
    keepOrAsk(console, "Compass declination of", s.declination, "Compass declination ->");
    backcompassQuestion(state, console);
    distanceQuestion(state, console);
    clinometerQuestion(state, console);
    // Must come after clinometerQuestion, since it tests the mode just chosen. With no clinometer
    // the stored correction is kept without being asked for.
    if (clinometerUnit(s.clinoMode) != ClinometerUnit::kNone) {
      keepOrAsk(console, "Clinometer correction of ", s.clinoCorrection,
                "Clinometer correction -> ");
    }
    offsetsQuestion(state, console);
    driveQuestion(state, console);
    extensionQuestion(state, console);
    console.print("Ya like it? Y");
    if (askKey(console) != "N") return;
  }
}

}  // namespace travero
