// SPDX-License-Identifier: GPL-2.0-or-later
// Wires the real devices to the program: a terminal when standard input and
// output are terminals, a script and a transcript when they are not. The
// signal handlers come first, so that no signal finds the terminal raw or a
// save's temporary file unknown. The screen, the transcript and the error
// lines are written through descriptors of their own that never keep the
// program waiting once it is told to stop (descriptor_writes.h).
#include <unistd.h>

#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/ansi_display.h"
#include "platform/console.h"
#include "platform/descriptor_writes.h"
#include "platform/drives.h"
#include "platform/graphics_screen.h"
#include "platform/printer.h"
#include "platform/script_keyboard.h"
#include "platform/signals.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_picture_display.h"
#include "platform/terminal_session.h"
#include "platform/transcript_display.h"

int main(int argc, char** argv) try {
  using namespace travero;
  if (std::optional<int> status = handleCommandLine(argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  installSignalHandlers();
  std::ios::sync_with_stdio(false);
  const bool keysFromTerminal = isatty(STDIN_FILENO) != 0;
  const bool screenIsTerminal = isatty(STDOUT_FILENO) != 0;
  const int screenFd = nonBlockingTwin(STDOUT_FILENO);
  DescriptorBuffer errorBuffer(nonBlockingTwin(STDERR_FILENO));
  std::ostream errors(&errorBuffer);
  TerminalSession session(STDIN_FILENO, screenFd);

  TextScreen screen;
  std::unique_ptr<KeyboardDevice> keyboard;
  TerminalKeyboard* terminalKeys = nullptr;
  if (keysFromTerminal) {
    auto keys = std::make_unique<TerminalKeyboard>(STDIN_FILENO);
    terminalKeys = keys.get();
    keyboard = std::move(keys);
  } else {
    keyboard = std::make_unique<ScriptKeyboard>(ScriptKeyboard::fromDescriptor(STDIN_FILENO));
  }
  DescriptorBuffer transcriptBuffer(screenFd);
  std::ostream transcript(&transcriptBuffer);
  std::unique_ptr<DisplayDevice> display;
  // At a terminal the text display is wrapped by one that can show the
  // graphics screen as an image.
  std::unique_ptr<AnsiDisplay> textDisplay;
  std::unique_ptr<TerminalPictureDisplay> pictureDisplay;
  if (screenIsTerminal) {
    textDisplay = std::make_unique<AnsiDisplay>(screenFd);
    pictureDisplay = std::make_unique<TerminalPictureDisplay>(*textDisplay, screenFd, terminalKeys,
                                                              configuredPictureMode());
  } else {
    display = std::make_unique<TranscriptDisplay>(transcript, screen);
  }
  DisplayDevice& shown = pictureDisplay ? *pictureDisplay : *display;
  Console console(screen, *keyboard, shown);
  FilePrinter printer(FilePrinter::configuredPath());
  PictureScreen graphics(
      console, configuredPicturesDirectory(),
      [screenFd] { return terminalGraphicsError(screenFd); }, pictureDisplay.get());
  RealDrives drives = RealDrives::fromEnvironment();
  Platform platform{console, printer, graphics, drives};
  return runProgram(platform, errors);
} catch (...) {
  // Only the wiring of the devices can throw this far (runProgram catches
  // the rest); the shell gets its terminal back all the same.
  travero::TerminalSession::restore();
  std::cerr << travero::unexpectedErrorLine(std::current_exception()) << "\n";
  return travero::kUnexpectedErrorStatus;
}
