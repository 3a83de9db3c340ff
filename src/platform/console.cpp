// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/console.h"

#include <signal.h>

#include <cstring>

#include "platform/terminal_session.h"

namespace travero {

namespace {

// Joins the screen model, the keyboard and the display: text goes into the model, and the display
// is brought up to date before a key is awaited. A line comes whole from a script or key by key
// through a LineEditor. Either way, running out of keys ends in an InputEnded, whose message is
// worded here from the reason and its code.
std::string wordsFor(const KeysEnded& why) {
  switch (why.reason) {
    case KeysEnded::Reason::kEndOfInput:
      break;
    case KeysEnded::Reason::kReadError:
      return std::string("the keys cannot be read: ") + std::strerror(why.code);
    case KeysEnded::Reason::kStopSignal:
      if (why.code == SIGHUP) return "hang-up";
      if (why.code == SIGTERM) return "terminated";
      if (why.code == SIGINT) return "interrupted";
      if (why.code == SIGQUIT) return "quit signal";
      return "stopped by signal " + std::to_string(why.code);
  }
  return "end of input";
}

}  // namespace

InputEnded::InputEnded(KeysEnded why, bool scripted)
    : why_(why), scripted_(scripted), message_(wordsFor(why)) {}

int InputEnded::exitStatus() const {
  // A stop by SIGTERM, signal 15, gives 143; end of input and a read error both give 1.
  return why_.reason == KeysEnded::Reason::kStopSignal ? 128 + why_.code : 1;
}

Console::Console(TextScreen& screen, KeyboardDevice& keyboard, DisplayDevice& display)
    : keyboard_(keyboard), display_(display), screen_(screen) {
  // A terminal that was given to the shell for a while, or resized, shows
  // the model again while the program waits for a key.
  keyboard_.setRedraw([this] { display_.redraw(screen_); });
}

Console::~Console() {
  // The callback captures this console, so it must be gone before the console is.
  keyboard_.setRedraw({});
}

void Console::finish() {
  // The last rows are shown while the session's terminal modes still hold; restoring comes second.
  display_.finish(screen_);
  TerminalSession::restore();
}

void Console::bell() {
  screen_.markBell();
  display_.present(screen_);
  display_.bell();
}

void Console::setCursorShape(CursorShape shape) {
  display_.setCursorShape(shape);
}

std::string Console::readKey() {
  display_.present(screen_);
  std::optional<std::string> key = keyboard_.readKey();
  // inputEnded throws and never returns, so the dereference below is reached only with a key.
  if (!key) inputEnded();
  return *key;
}

void Console::inputEnded() {
  throw InputEnded(keyboard_.whyEnded(), keyboard_.scripted());
}

std::string Console::readLine(EscapeKey escape) {
  if (!keyboard_.scripted()) {
    EditedLine line = editLine(escape);
    return line.escaped ? keys::kEscape : line.text;
  }
  display_.present(screen_);
  std::string line;
  bool cut = false;
  const bool ended = keyboard_.readTypedLine(line, cut);
  screen_.print(line);
  if (!ended) inputEnded();  // what came before the end stays on the screen
  if (cut) bell();           // as the line editor refuses a character more
  screen_.newLine();
  return line;
}

EditedLine Console::editLine(EscapeKey escape) {
  LineEditor editor(screen_, escape);
  for (;;) {
    // readKey presents the screen first, so the effect of one key is visible before the next is
    // awaited. A refused key rings the bell and editing goes on.
    const LineEditor::Step step = editor.key(readKey());
    if (step == LineEditor::Step::kRefused) {
      bell();
    } else if (step != LineEditor::Step::kEditing) {
      return editor.result();
    }
  }
}

}  // namespace travero
