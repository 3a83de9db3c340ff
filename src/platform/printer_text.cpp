// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printer_text.h"

#include <string>

namespace travero {

namespace {

// Columns a text takes: one per character, so UTF-8 continuation bytes add
// none.
int columnsOf(std::string_view text) {
  int n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

void PrinterText::print(std::string_view text) {
  if (!ok()) return;
  pending_.append(text);
  column_ += columnsOf(text);
}

void PrinterText::newLine() {
  if (!ok()) return;
  pending_.append("\r\n");
  column_ = 1;
  flush();
}

void PrinterText::tab(int column) {
  if (column < 1) column = 1;
  // From column 20, a tab to 10 starts a new line at column 1, then adds 9 spaces.
  if (column_ > column) newLine();
  if (!ok()) return;
  pending_.append(static_cast<size_t>(column - column_), ' ');
  column_ = column;
}

bool PrinterText::flush() {
  if (ok() && !pending_.empty()) {
    status_ = printer_.send(pending_);
    pending_.clear();
  }
  return ok();
}

}  // namespace travero
