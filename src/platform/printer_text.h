// SPDX-License-Identifier: GPL-2.0-or-later
// The printer's text channel: what the listings print on paper. It keeps its
// own print position so that tabbing works as on the screen (a tab to a
// column the head already stands beyond goes to that column of the next
// line) and ends every line with CR LF. Text goes to the printer a line at a
// time. The first device fault stops the channel: nothing more is sent and
// ok() stays false, so a listing can be abandoned with one report.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/printer.h"

namespace travero {

class PrinterText {
 public:
  // Not owned; must outlive the channel.
  explicit PrinterText(Printer& printer) : printer_(printer) {}
  // Sends what is still held (a line not yet ended).
  ~PrinterText() { flush(); }
  PrinterText(const PrinterText&) = delete;
  PrinterText& operator=(const PrinterText&) = delete;

  void print(std::string_view text);
  void printLine(std::string_view text = {}) {
    print(text);
    newLine();
  }
  // CR LF; the head goes back to column 1.
  void newLine();
  // On to `column` (1-based) of this line, or of the next when beyond it.
  void tab(int column);
  // The column the next character goes to (1-based).
  int column() const { return column_; }
  // Sends what is held now; false once the printer has faulted.
  bool flush();
  // False once a send has failed.
  bool ok() const { return status_.ok(); }
  // The first fault, or ok.
  const Status& status() const { return status_; }

 private:
  Printer& printer_;
  std::string pending_;
  int column_ = 1;
  Status status_;
};

}  // namespace travero
