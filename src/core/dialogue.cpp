// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/dialogue.h"

#include "platform/ascii.h"

namespace travero {

// The size test spares two-character keys, whose second character names the key and must not
// change.
std::string upperCaseKey(std::string key) {
  if (key.size() == 1) key[0] = upperAscii(key[0]);
  return key;
}

void printKey(Console& console, const std::string& key) {
  if (isEnter(key)) {
    console.newLine();
  } else if (key.size() == 2 && key[0] == '\0') {
    console.print(" ");
    console.print(key.substr(1));
  } else {
    console.print(key);
  }
}

std::string askKey(Console& console) {
  // In column 1 there is no default letter to step back onto, and column - 1 would be 0.
  if (console.column() == 1) {
    console.newLine();
  } else {
    console.locate(console.row(), console.column() - 1);
  }
  console.setCursorShape(CursorShape::kBlock);
  std::string key = upperCaseKey(console.readKey());
  console.setCursorShape(CursorShape::kUnderline);
  // The key overwrites the default letter; Enter leaves it and an empty line.
  printKey(console, key);
  console.newLine();
  return key;
}

// Unlike askKey, this returns the key without upper-casing it, so a caller comparing letters must
// allow for both cases.
std::string pauseForKey(Console& console) {
  console.print("Stroke my key. ");
  std::string key = console.readKey();
  console.printLine("¿");
  return key;
}

void announceThinking(Console& console) {
  console.bell();
  console.printLine("QUIET! I'm thinking.");
}

}  // namespace travero
