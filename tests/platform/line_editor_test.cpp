#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/transcript_display.h"

namespace travero {
namespace {

// Keys as a terminal delivers them: the console edits the line itself.
class TerminalLikeKeys : public KeyboardDevice {
 public:
  explicit TerminalLikeKeys(std::deque<std::string> keys) : keys_(std::move(keys)) {}
  std::optional<std::string> readKey() override {
    if (keys_.empty()) return std::nullopt;
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool scripted() const override { return false; }

 private:
  std::deque<std::string> keys_;
};

struct Editor {
  explicit Editor(std::deque<std::string> keys)
      : keyboard(std::move(keys)),
        display(out, screen),
        console(screen, keyboard, display, [] { throw std::runtime_error("keys ran out"); }) {}
  TextScreen screen;
  TerminalLikeKeys keyboard;
  std::ostringstream out;
  TranscriptDisplay display;
  Console console;
};

TEST(LineEditor, InsertsMovesAndDeletesAtTheCursor) {
  Editor e({"a", "b", "c", keys::kLeft, keys::kLeft, "X", keys::kEnd, "\x7f", keys::kHome,
            keys::kDelete, "é", keys::kRight, "\b", keys::kEnter});
  e.console.print("Name ->");
  EXPECT_EQ(e.console.readLine(), "éb");
  EXPECT_EQ(e.screen.rowText(1), "Name ->éb");
  EXPECT_EQ(e.screen.row(), 2);
  EXPECT_EQ(e.screen.column(), 1);
}

TEST(LineEditor, ALoneEscapeIsHandedBack) {
  Editor e({keys::kEscape});
  EXPECT_EQ(e.console.readLine(), "\x1b");
  EXPECT_EQ(e.screen.row(), 2);
}

TEST(LineEditor, ALongLineWrapsAndScrollsLikePrintedText) {
  std::deque<std::string> typed;
  for (int i = 0; i < 85; ++i) typed.push_back(std::string(1, static_cast<char>('a' + i % 26)));
  typed.push_back(keys::kEnter);
  Editor e(typed);
  e.console.locate(25, 1);
  std::string line = e.console.readLine();
  ASSERT_EQ(line.size(), 85u);
  EXPECT_EQ(e.screen.rowText(23), line.substr(0, 80));
  EXPECT_EQ(e.screen.rowText(24), line.substr(80));
  EXPECT_EQ(e.screen.row(), 25);
}

TEST(LineEditor, ALineOfExactlyEightyTakesOneRow) {
  std::deque<std::string> typed(80, "x");
  typed.push_back(keys::kEnter);
  Editor e(typed);
  e.console.readLine();
  e.console.print("next");
  EXPECT_EQ(e.screen.rowText(1), std::string(80, 'x'));
  EXPECT_EQ(e.screen.rowText(2), "next");
}

TEST(LineEditor, ALineLongerThanTheScreenIsKeptWholeAndCanStillBeEdited) {
  std::deque<std::string> typed(2100, "x");
  typed.push_back(keys::kHome);
  typed.push_back("<");
  typed.push_back(keys::kEnd);
  typed.push_back(">");
  typed.push_back(keys::kEnter);
  Editor e(typed);
  e.console.print("Remark ->");
  EXPECT_EQ(e.console.readLine(), "<" + std::string(2100, 'x') + ">");
  EXPECT_EQ(e.screen.column(), 1);
}

}  // namespace
}  // namespace travero
