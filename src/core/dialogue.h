// SPDX-License-Identifier: GPL-2.0-or-later
// The key-answer conventions every dialogue uses.
//
// A single-key question is printed with its default letter last and no line
// end; askKey puts the cursor on that letter, waits for a key, upper-cases
// it and prints it over the letter, then ends the line.
#pragma once

#include <string>

#include "platform/console.h"

namespace travero {

// "a".."z" become "A".."Z"; every other value is unchanged.
std::string upperCaseKey(std::string key);

// Reads one key answer (see above) and returns it, upper-cased.
std::string askKey(Console& console);

// The pause: its prompt, any key (returned, not shown), then "¿" and a line
// end.
std::string pauseForKey(Console& console);

// The bell, then "QUIET! I'm thinking." on a line. Before long computations.
void announceThinking(Console& console);

// True when a key answer is the key Enter.
inline bool isEnter(const std::string& key) {
  return key == "\r";
}

// Prints a key value as the screen shows it: Enter as a line end, a key
// without a character as a blank and its second character.
void printKey(Console& console, const std::string& key);

}  // namespace travero
