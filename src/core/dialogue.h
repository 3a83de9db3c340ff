// The key-answer conventions every dialogue uses.
//
// A single-key question is printed with its default letter last and no line
// end; askKey puts the cursor on that letter, waits for a key, upper-cases
// it into keyAnswer and prints it over the letter, then ends the line.
#pragma once

#include <string>

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// "a".."z" become "A".."Z"; every other value is unchanged.
std::string upperCaseKey(std::string key);

// Reads one key answer into state.keyAnswer (see above).
void askKey(ProgramState& state, Console& console);

// "Stroke my key. ", any key (kept in keyAnswer, not shown), then "¿" and a
// line end.
void pauseForKey(ProgramState& state, Console& console);

// The bell, then "QUIET! I'm thinking." on a line. Before long computations.
void announceThinking(Console& console);

// True when keyAnswer is the key Enter.
inline bool isEnter(const std::string& key) {
  return key == "\r";
}

}  // namespace travero

namespace travero {

// Prints a key value as the screen shows it: Enter as a line end, a key
// without a character as a blank and its second character.
void printKey(Console& console, const std::string& key);

}  // namespace travero
