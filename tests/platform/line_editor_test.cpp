// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/transcript_display.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// Keys as a terminal delivers them: the console edits the line itself.
class TerminalLikeKeys : public KeyboardDevice {
 public:
  explicit TerminalLikeKeys(std::deque<std::string> keys) : keys_(std::move(keys)) {}
  std::optional<std::string> readKey() override {
    // An empty queue means the end of the input, so a test that forgets its Enter gets InputEnded
    // from readLine() instead of hanging.
    if (keys_.empty()) return std::nullopt;
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
  }
  // Makes the console treat the keys as editing commands; from a script, Escape and control bytes
  // would be kept in the line.
  bool scripted() const override { return false; }

 private:
  std::deque<std::string> keys_;
};

// Members are built in the order they are declared, whatever the initializer list says. The
// display needs out and screen, and the console needs all the others, so it must stay last.
struct Editor {
  explicit Editor(std::deque<std::string> keys)
      : keyboard(std::move(keys)), display(out, screen), console(screen, keyboard, display) {}
  TextScreen screen;
  TerminalLikeKeys keyboard;
  std::ostringstream out;
  TranscriptDisplay display;
  Console console;
};

TEST(LineEditor, InsertsMovesAndDeletesAtTheCursor) {
  // Step by step: abc, two to the left and X give aXbc; End and backspace aXb; Home and Delete Xb;
  // é goes in front, éXb; Right passes the X and the second backspace removes it, leaving éb. Both
  // \x7f and \b erase backwards.
  Editor e({"a", "b", "c", keys::kLeft, keys::kLeft, "X", keys::kEnd, "\x7f", keys::kHome,
            keys::kDelete, "é", keys::kRight, "\b", keys::kEnter});
  e.console.print("Name ->");
  EXPECT_EQ(e.console.readLine(), "éb");
  EXPECT_EQ(e.screen.rowText(1), "Name ->éb");
  EXPECT_EQ(e.screen.row(), 2);
  EXPECT_EQ(e.screen.column(), 1);
}

TEST(LineEditor, EscapeClearsTheLineAndIsNeverPartOfTheAnswer) {
  // What was typed goes, from the screen too; the line goes on.
  Editor e({"a", "b", keys::kEscape, keys::kEscape, "c", keys::kEnter});
  e.console.print("TO ->prefix");
  EXPECT_EQ(e.console.readLine(), "c");
  EXPECT_EQ(e.screen.rowText(1), "TO ->prefixc");
  EXPECT_EQ(e.screen.row(), 2);
}

TEST(LineEditor, EscapeAloneAtAPromptThatClearsGivesNoAnswerAtAll) {
  Editor e({keys::kEscape, keys::kEnter});
  EXPECT_EQ(e.console.readLine(), "");
}

TEST(LineEditor, WhereEscapeEndsTheLineItIsHandedBackWhateverWasTyped) {
  // The answer a script's line holding the Escape byte gives.
  for (const std::deque<std::string>& typed :
       {std::deque<std::string>{keys::kEscape}, std::deque<std::string>{"a", "b", keys::kEscape}}) {
    // Neither list holds an Enter: Escape alone must finish the line, or the keys would run out
    // and readLine() would throw.
    Editor e(typed);
    e.console.print("FROM is x -> ");
    EXPECT_EQ(e.console.readLine(EscapeKey::kEndsLine), "\x1b");
    // The prompt's last blank is missing here because rowText() leaves off trailing spaces.
    EXPECT_EQ(e.screen.rowText(1), "FROM is x ->");
    EXPECT_EQ(e.screen.row(), 2);
    EXPECT_EQ(e.screen.column(), 1);
  }
}

TEST(LineEditor, NoControlCharacterIsTypedIntoALine) {
  // Tab, NUL-led keys without a meaning here, a C1 control, Ctrl-A.
  Editor e({"a", "\t", std::string("\0;", 2), "\xc2\x85", "\x01", "\x1b", "b", keys::kUp,
            "\xc2\xa0", keys::kEnter});
  EXPECT_EQ(e.console.readLine(), "b\xc2\xa0");  // a no-break space is a character like any other
}

// A display that counts the bells it sounds.
class BellCounter : public DisplayDevice {
 public:
  void present(const TextScreen&) override {}
  void bell() override { ++bells; }
  void setCursorShape(CursorShape) override {}
  void finish(TextScreen&) override {}
  int bells = 0;
};

TEST(LineEditor, ALineTakesAtMost16KiBAndRingsTheBellForMore) {
  std::deque<std::string> typed(kLongestLine - 1, "a");
  // A two-byte character that would pass the limit, one that fits, one
  // more, room made, and a function key that types nothing anyway.
  for (const std::string& key :
       {std::string("é"), std::string("b"), std::string("c"), std::string("\b"), std::string("d"),
        std::string("\0;", 2), keys::kEnter}) {
    typed.push_back(key);
  }
  TextScreen screen;
  TerminalLikeKeys keyboard(std::move(typed));
  BellCounter display;
  Console console(screen, keyboard, display);
  EXPECT_EQ(console.readLine(), std::string(kLongestLine - 1, 'a') + "d");
  EXPECT_EQ(display.bells, 2);
}

// A script's line is kept as the editor keeps typing: the same limit, and
// a character the limit would split left out whole; one bell for the line,
// and the line after it read as it stands.
TEST(LineEditor, AScriptedLineTakesAtMost16KiBToo) {
  // `lacking` bytes short of the limit.
  auto filled = [](size_t lacking) { return std::string(kLongestLine - lacking, 'a'); };
  const std::string euro = "\xe2\x82\xac";
  struct Case {
    std::string typed;
    std::string kept;
    int bells;
  };
  const Case cases[] = {
      {filled(1) + "b", filled(1) + "b", 0},
      {filled(1) + "bc" + std::string(100000, 'd'), filled(1) + "b", 1},
      {filled(1) + "\xc3\xa9", filled(1), 1},  // é
      {filled(3) + euro, filled(3) + euro, 0},
      {filled(3) + euro + "-", filled(3) + euro, 1},
      {filled(2) + euro, filled(2), 1},
      {filled(1) + "\xb3\xb3", filled(1) + "\xb3", 1},  // code page 437 (box lines), no UTF-8
  };
  for (const Case& c : cases) {
    TextScreen screen;
    MemoryKeyboard keyboard(c.typed + "\nnext\n");
    BellCounter display;
    Console console(screen, keyboard, display);
    EXPECT_TRUE(console.readLine() == c.kept) << c.typed.size();
    EXPECT_EQ(display.bells, c.bells) << c.typed.size();
    EXPECT_EQ(console.readLine(), "next");
  }
}

TEST(LineEditor, AScriptedLineKeepsItsBytesAsTyped) {
  // The same keys from a script: Escape and control bytes stay in the line.
  testing::TestPlatform tp(std::string("a\x1b\tb\n\x1b\n", 7));
  EXPECT_EQ(tp.console.readLine(), "a\x1b\tb");
  EXPECT_EQ(tp.console.readLine(EscapeKey::kEndsLine), "\x1b");
}

TEST(LineEditor, KeysEndingInsideALineEndTheRun) {
  Editor e({"a", "b"});
  // The letters typed so far are not handed back as an answer.
  EXPECT_THROW(e.console.readLine(), InputEnded);
}

TEST(LineEditor, ALongLineWrapsAndScrollsLikePrintedText) {
  std::deque<std::string> typed;
  for (int i = 0; i < 85; ++i) typed.push_back(std::string(1, static_cast<char>('a' + i % 26)));
  typed.push_back(keys::kEnter);
  Editor e(typed);
  e.console.locate(25, 1);
  std::string line = e.console.readLine();
  ASSERT_EQ(line.size(), 85u);
  // The line starts on the bottom row. Its first 80 letters fill row 25, the wrap scrolls them to
  // 24, and Enter scrolls once more to 23, with the last five letters on 24.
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
  // The 80th x already fills the row, so Enter must not add an empty one: the next text belongs on
  // row 2, not 3.
  EXPECT_EQ(e.screen.rowText(2), "next");
}

TEST(LineEditor, ALineLongerThanTheScreenIsKeptWholeAndCanStillBeEdited) {
  // With the 9 characters of the prompt this takes 2109 cells, more than the 2000 on the screen,
  // so the start of the line has scrolled away when Home goes back to it. The answer therefore
  // cannot be read off the screen.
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

// The editor on its own: edits change the text, draw() shows it.
TEST(LineEditorClass, EditsMoveOverWholeCharacters) {
  TextScreen screen;
  LineEditor editor(screen, EscapeKey::kClearsLine);
  for (const char* c : {"a", "é", "b"}) EXPECT_TRUE(editor.insert(c));
  EXPECT_EQ(editor.text(), "aéb");
  // The cursor counts bytes, not characters: é takes two in UTF-8, so the end of aéb is 4.
  EXPECT_EQ(editor.cursor(), 4u);
  editor.moveLeft();
  EXPECT_EQ(editor.cursor(), 3u);
  editor.moveLeft();  // over both bytes of é
  EXPECT_EQ(editor.cursor(), 1u);
  // Takes out both bytes of é and leaves the cursor at 1, now in front of b.
  editor.eraseAt();
  EXPECT_EQ(editor.text(), "ab");
  editor.moveRight();
  editor.eraseBefore();
  EXPECT_EQ(editor.text(), "a");
  editor.moveHome();
  editor.eraseBefore();  // nothing before the start
  EXPECT_EQ(editor.text(), "a");
  editor.moveEnd();
  editor.eraseAt();  // nothing after the end
  EXPECT_EQ(editor.text(), "a");
  editor.moveRight();
  EXPECT_EQ(editor.cursor(), 1u);
  editor.clear();
  EXPECT_EQ(editor.text(), "");
  EXPECT_EQ(editor.cursor(), 0u);
}

TEST(LineEditorClass, InsertRefusesControlCharacters) {
  TextScreen screen;
  LineEditor editor(screen, EscapeKey::kClearsLine);
  // The C1 controls run from \xc2\x80 to \xc2\x9f, and both ends are tried. Strings with a NUL
  // need their length given, since a plain literal would stop at it. A two-character key such as
  // \0K and an empty string are refused as well.
  const std::string refused[] = {
      std::string("\0", 1),  "\x1b", "\t", "\r", "\x7f", "\xc2\x80", "\xc2\x9f",
      std::string("\0K", 2), ""};
  for (const std::string& c : refused)
    EXPECT_FALSE(editor.insert(c)) << ::testing::PrintToString(c);
  EXPECT_EQ(editor.text(), "");
  // Space and ~ are the first and last printable ASCII characters, \xc2\xa0 the first character
  // after the C1 controls. A lone \xc3, half a character, is taken too.
  for (const char* c : {" ", "~", "\xc2\xa0", "€", "\xc3"}) EXPECT_TRUE(editor.insert(c));
}

TEST(LineEditorClass, DrawShowsTheLineAndBlanksWhatIsNoLongerThere) {
  TextScreen screen;
  // The prompt has to be there before the line is drawn: its 7 characters put the start of the
  // line in column 8.
  screen.print("Name ->");
  LineEditor editor(screen, EscapeKey::kClearsLine);
  for (const char* c : {"a", "b", "c"}) editor.insert(c);
  EXPECT_EQ(screen.rowText(1), "Name ->");  // nothing shown before draw()
  editor.draw();
  EXPECT_EQ(screen.rowText(1), "Name ->abc");
  EXPECT_EQ(screen.column(), 11);
  editor.moveHome();
  editor.eraseAt();
  editor.eraseAt();
  editor.draw();
  // The line shrank from three characters to one, so draw() also has to blank columns 9 and 10,
  // where b and c stood.
  EXPECT_EQ(screen.rowText(1), "Name ->c");
  EXPECT_EQ(screen.column(), 8);
  EXPECT_EQ(screen.row(), 1);
}

TEST(LineEditorClass, TheResultSaysWhetherEscapeEndedTheLine) {
  TextScreen screen;
  LineEditor clears(screen, EscapeKey::kClearsLine);
  EXPECT_EQ(clears.key("x"), LineEditor::Step::kEditing);
  EXPECT_EQ(clears.key(keys::kEscape), LineEditor::Step::kEditing);
  EXPECT_EQ(clears.key("y"), LineEditor::Step::kEditing);
  EXPECT_EQ(clears.key(keys::kEnter), LineEditor::Step::kEntered);
  EXPECT_EQ(clears.result().text, "y");
  EXPECT_FALSE(clears.result().escaped);
  // Keys after the end change nothing and give the same step again, so the result stays valid.
  EXPECT_EQ(clears.key("z"), LineEditor::Step::kEntered);  // the line has ended
  EXPECT_EQ(clears.result().text, "y");

  LineEditor ends(screen, EscapeKey::kEndsLine);
  EXPECT_EQ(ends.key("x"), LineEditor::Step::kEditing);
  EXPECT_EQ(ends.key(keys::kEscape), LineEditor::Step::kEscaped);
  EXPECT_TRUE(ends.result().escaped);
  // Escape drops the x and shows only in the flag; the text does not contain the \x1b that
  // readLine() returns in this case.
  EXPECT_EQ(ends.result().text, "");
}

}  // namespace
}  // namespace travero
