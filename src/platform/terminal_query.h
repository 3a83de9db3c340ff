// Questions to the terminal whose answers come back on its input, among the
// keys: its device attributes (does it draw sixel images?) and the size of
// a text cell in pixels. Whatever else arrives while an answer is awaited
// was typed, and is kept, in order, for the keyboard.
#pragma once

#include <string>
#include <string_view>

namespace travero {

struct TerminalAnswers {
  // The primary device attributes arrived; `sixel` when they list 4.
  bool attributesAnswered = false;
  bool sixel = false;
  // The size of a text cell in pixels; 0 when it was not reported.
  int cellWidth = 0;
  int cellHeight = 0;
};

// Sorts the bytes that arrive during a question into the terminal's replies
// and the bytes typed meanwhile (keys, escape sequences of keys included).
class ReplyScanner {
 public:
  // Takes bytes as they arrive, in any pieces.
  void take(std::string_view bytes);
  // The wait is over: an escape sequence still unfinished was typed.
  void finish();
  const TerminalAnswers& answers() const { return answers_; }
  // The bytes typed so far, in order; they are handed out once.
  std::string takeTyped();

 private:
  void takeByte(char c);
  void complete();

  std::string sequence_;  // an escape sequence under way, from its ESC
  std::string typed_;
  TerminalAnswers answers_;
};

// Asks on `outFd` for the device attributes, and first for the cell size
// when `askCellSize`, and reads `inFd` until the attributes arrive (a
// terminal answers in order, so the cell size, if it comes at all, has come
// by then) or `waitMs` passes. The bytes typed meanwhile are appended to
// `typed`.
TerminalAnswers askTerminal(int inFd, int outFd, bool askCellSize, int waitMs, std::string& typed);

// True when an escape sequence (the bytes after ESC) is a terminal's report,
// which no key sends: device attributes "[?...c" and sizes "[...t". A reply
// that comes after its wait is over must not be taken for keys.
bool isTerminalReport(std::string_view sequence);

}  // namespace travero
