// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/script_keyboard.h"
#include "platform/signals.h"
#include "platform/terminal_input.h"
#include "platform/terminal_keyboard.h"
#include "support/paused_input.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// CR LF collapses into one Enter while a lone LF or a lone CR each count as one too, and a NUL
// joins the byte after it into a single two-byte key.
TEST(ScriptKeyboard, EveryByteIsAKeyAndEachLineEndOneEnter) {
  // The explicit length of 9 is needed: built from the bare literal, the string would stop at the
  // NUL and lose the last key.
  ScriptKeyboard keys(std::string("a\r\nb\nc\r\x00;", 9));
  const std::string expected[] = {"a", "\r", "b", "\r", "c", "\r", std::string("\0;", 2)};
  for (const std::string& key : expected) EXPECT_EQ(keys.readKey(), key);
  EXPECT_FALSE(keys.readKey().has_value());
}

// A NUL only makes a key together with the byte after it, so with nothing following, the read
// returns no key rather than half of one.
TEST(ScriptKeyboard, ALoneNulAtTheEndIsTheEndOfInput) {
  ScriptKeyboard keys(std::string("\0", 1));
  EXPECT_FALSE(keys.readKey().has_value());
}

TEST(ScriptKeyboard, ALinePromptReadsTheBytesToTheLineEndAsTyped) {
  // At a line prompt a NUL is a byte like any other: it must not take the
  // line end that follows it into a key.
  testing::TestPlatform tp(std::string("ab\0\nnext\r\nlast\rx", 16));
  // The LF right after the NUL still ends the line. Read as keys, the two bytes would have paired
  // up and the line would have run on into "next".
  EXPECT_EQ(tp.console.readLine(), std::string("ab\0", 3));
  EXPECT_EQ(tp.console.readLine(), "next");
  EXPECT_EQ(tp.console.readLine(), "last");
  // The lone CR ended the line before, and the byte after it is not an LF, so it must still be
  // there for the next read.
  EXPECT_EQ(tp.console.readKey(), "x");
}

TEST(ScriptKeyboard, InputEndingInsideALineShowsWhatWasTyped) {
  testing::TestPlatform tp("half a na");
  tp.console.print("Name ->");
  // The unfinished line is not returned as an answer, but what was typed still reaches the
  // transcript, closed with a line end.
  EXPECT_THROW(tp.console.readLine(), testing::KeysRanOut);
  EXPECT_EQ(tp.transcript(), "Name ->half a na\n");
}

// Bytes as a terminal sends them, through a pipe.
std::vector<std::string> terminalKeys(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  // All the bytes go in before anything reads them, so they must fit the pipe's buffer; a larger
  // input would block here for good.
  EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // With no writer left, the read after the last byte reports the end of input. Left open, the
  // loop below would wait forever.
  close(fds[1]);
  TerminalKeyboard keyboard(fds[0]);
  std::vector<std::string> keys;
  while (auto key = keyboard.readKey()) keys.push_back(*key);
  close(fds[0]);
  return keys;
}

TEST(TerminalKeyboard, NoKeyIsLostBehindALoneEscapeOrABrokenCharacter) {
  const std::vector<std::string> expected = {"\x1b", "q", "\x1b", "\r", "\xc3", "a", "\xc3\xa9"};
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, \xc3
  // would swallow the "a".
  EXPECT_EQ(terminalKeys("\x1bq\x1b\r\xc3"
                         "a\xc3\xa9"),
            expected);
}

TEST(TerminalKeyboard, APastedCrLfIsOneEnter) {
  // CR LF, CR alone, LF alone: each one Enter; CR CR two.
  const std::vector<std::string> expected = {"a", "\r", "b", "\r", "\r", "\r", "c", "\r"};
  // Traced: CR LF after "a" is one Enter; after "b" come CR, then CR LF, then LF, which make
  // three; the CR after "c" is the last.
  EXPECT_EQ(terminalKeys("a\r\nb\r\r\n\nc\r"), expected);
}

TEST(Keyboards, TellTheEndOfTheInputFromAReadError) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  // Reading from a write-only descriptor fails with EBADF, which gives a read error without
  // needing a broken device.
  const int unreadable = open("/dev/null", O_WRONLY);
  ASSERT_GE(unreadable, 0);
  TerminalKeyboard atEnd(fds[0]);
  EXPECT_FALSE(atEnd.readKey().has_value());
  EXPECT_EQ(atEnd.whyEnded().reason, KeysEnded::Reason::kEndOfInput);
  EXPECT_FALSE(atEnd.readKey().has_value());  // and stays at its end
  TerminalKeyboard broken(unreadable);
  EXPECT_FALSE(broken.readKey().has_value());
  EXPECT_EQ(broken.whyEnded().reason, KeysEnded::Reason::kReadError);
  EXPECT_EQ(broken.whyEnded().code, EBADF);
  ScriptKeyboard script = ScriptKeyboard::fromDescriptor(unreadable);
  EXPECT_FALSE(script.readKey().has_value());
  EXPECT_EQ(script.whyEnded().reason, KeysEnded::Reason::kReadError);
  close(fds[0]);
  close(unreadable);
}

TEST(Keyboards, TheConsoleThrowsTheEndWithItsReason) {
  testing::TestPlatform tp("x");
  EXPECT_EQ(tp.console.readKey(), "x");
  try {
    tp.console.readKey();
    // Reached only if the second read returns instead of throwing.
    ADD_FAILURE() << "no end of input";
  } catch (const InputEnded& ended) {
    EXPECT_EQ(ended.why().reason, KeysEnded::Reason::kEndOfInput);
    EXPECT_TRUE(ended.scripted());
    EXPECT_STREQ(ended.what(), "end of input");
    EXPECT_EQ(ended.exitStatus(), 1);
  }
  const InputEnded hangUp(KeysEnded{KeysEnded::Reason::kStopSignal, SIGHUP}, false);
  EXPECT_STREQ(hangUp.what(), "hang-up");
  // A stop signal gives the shell's usual status, 128 plus its number: 129 for SIGHUP, 143 for
  // SIGTERM. Other endings give 1.
  EXPECT_EQ(hangUp.exitStatus(), 128 + SIGHUP);
  const InputEnded term(KeysEnded{KeysEnded::Reason::kStopSignal, SIGTERM}, false);
  EXPECT_STREQ(term.what(), "terminated");
  EXPECT_EQ(term.exitStatus(), 128 + SIGTERM);
  const InputEnded broken(KeysEnded{KeysEnded::Reason::kReadError, EIO}, false);
  EXPECT_STREQ(broken.what(), "the keys cannot be read: Input/output error");
  EXPECT_EQ(broken.exitStatus(), 1);
}

// Run in a child of its own, since signal handlers belong to the process:
// waits for a key on an input that stays open until SIGTERM comes, and
// exits 0 when the wait ended with the termination as its reason.
void waitForAKeyUntilTerminated(bool scripted) {
  // The handlers must be in place before the fork, or an early SIGTERM would kill this process by
  // default instead of being noted.
  installSignalHandlers();
  // Nothing is written and the write end stays open, so the read can neither get a byte nor see
  // the end of input; only the signal can end it.
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  const pid_t parent = getpid();
  if (fork() == 0) {
    // The delay gives the parent time to be waiting inside the read when the signal comes.
    usleep(100 * 1000);
    kill(parent, SIGTERM);
    // Leaves without running the exit handlers and buffer flushes inherited from the parent.
    _exit(0);
  }
  alarm(5);  // a wait that is never ended ends the child instead
  std::unique_ptr<KeyboardDevice> keys;
  if (scripted) {
    keys = std::make_unique<ScriptKeyboard>(ScriptKeyboard::fromDescriptor(fds[0]));
  } else {
    keys = std::make_unique<TerminalKeyboard>(fds[0]);
  }
  const bool none = !keys->readKey().has_value();
  const KeysEnded why = keys->whyEnded();
  std::exit(none && why.reason == KeysEnded::Reason::kStopSignal && why.code == SIGTERM ? 0 : 1);
}

// Keys already there are not taken once a hang-up is noted.
void readKeysAfterAHangUp() {
  installSignalHandlers();
  raise(SIGHUP);  // noted only: the process goes on
  ScriptKeyboard keys("abc");
  std::string line;
  bool cut = false;
  // Both ways of reading must refuse, by key and by line; the line is tried only once the key read
  // has given nothing.
  const bool none = !keys.readKey().has_value() && !keys.readTypedLine(line, cut);
  std::exit(none && keys.whyEnded().code == SIGHUP && stopSignal() == SIGHUP ? 0 : 1);
}

// A termination noted just before the terminal's bytes are waited for (after
// the keyboard looked at the note) ends the wait at once: no key is needed.
void waitForABytePastATermination() {
  installSignalHandlers();
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  // raise() returns only after the handler has run, so the note is there before the wait starts.
  raise(SIGTERM);
  alarm(5);  // a wait that is never ended ends the child instead
  DescriptorInput input(fds[0]);
  unsigned char byte = 0;
  std::exit(input.next(std::nullopt, byte) == TerminalInput::Got::kInterrupted ? 0 : 1);
}

TEST(Keyboards, AHangUpOrTerminationEndsTheKeys) {
  // Each function runs in a child process and calls exit itself. A child killed by SIGALRM or by
  // an unhandled signal has no exit code, so it fails the check as well.
  EXPECT_EXIT(waitForAKeyUntilTerminated(false), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(waitForAKeyUntilTerminated(true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(readKeysAfterAHangUp(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(waitForABytePastATermination(), ::testing::ExitedWithCode(0), "");
}

using Piece = testing::PausedInput::Piece;

std::vector<std::string> keysOf(const std::vector<Piece>& pieces) {
  TerminalKeyboard keyboard(std::make_unique<testing::PausedInput>(pieces));
  std::vector<std::string> keys;
  while (auto key = keyboard.readKey()) keys.push_back(*key);
  return keys;
}

struct KeyCase {
  const char* what;
  std::vector<Piece> pieces;  // each a pause in ms and the bytes that come then
  std::vector<std::string> keys;
};

TEST(TerminalKeyboard, TellsKeysFromRepliesByTheirBytesAndThePausesBetween) {
  const std::string unknown = KeyDecoder::kUnknownKey;
  const std::string f1("\0;", 2), f10("\0D", 2);
  const std::string longNumber(10000, '1');
  // The pauses decide. After Escape and "[", up to 999 ms may pass between pieces, but at 1001 ms
  // the start becomes one unknown key and the late "0t" is typed text. A lone Escape is settled
  // far sooner: "[A" coming 41 ms later is two plain keys. An unfinished string such as Escape "]"
  // followed by a 50 ms pause is handed back byte by byte as typing, unless it has passed 256
  // bytes, when it is dropped.
  const KeyCase cases[] = {
      {"a late reply, cut by a pause, gives nothing",
       {{0, "a"}, {400, "\x1b[6;100;10"}, {50, "0t\x1b[?62;4c"}, {0, "b"}},
       {"a", "b"}},
      {"a reply in pieces under a second apart", {{0, "\x1b["}, {900, "?62;"}, {999, "4c"}}, {}},
      {"a pause over a second ends a sequence",
       {{0, "\x1b[6;1"}, {1001, "0t"}},
       {unknown, "0", "t"}},
      {"replies of 10 000 bytes",
       {{0, "\x1b[?" + longNumber + "c\x1b[6;" + longNumber + ";8t" + "x"}},
       {"x"}},
      {"a sequence of 10 000 bytes that is no reply", {{0, "\x1b[" + longNumber + "~"}}, {unknown}},
      {"a control byte ends a sequence and is a key",
       {{0, "\x1b[1\r\x1b[12\x1b[A"}},
       {unknown, "\r", unknown, keys::kUp}},
      {"keys, and one that is not known",
       {{0, "\x1b[A\x1b[21~\x1bOP\x1b[3~\x1b[1;5C\x1bOx"}},
       {keys::kUp, f10, f1, keys::kDelete, unknown, unknown}},
      {"Escape alone, before a pause and at the end",
       {{0, "\x1b"}, {100, "a"}, {0, "\x1b"}},
       {"\x1b", "a", "\x1b"}},
      {"Escape, and '[' after a pause", {{0, "\x1b"}, {41, "[A"}}, {"\x1b", "[", "A"}},
      {"Escape and O apart", {{0, "\x1bO"}, {50, "H"}}, {"\x1b", "O", "H"}},
      {"Alt and a key, and Escape before a key's sequence",
       {{0, "\x1bq\x1b\x1b[B"}},
       {"\x1b", "q", "\x1b", keys::kDown}},
      {"strings of the terminal give nothing",
       {{0, "\x1b]11;rgb:0000/0000/0000\x1b\\\x1bP1$r0m\x1b\\\x1b]10;rgb:ffff/ffff/ffff\x07ok"}},
       {"o", "k"}},
      {"Alt+] and Alt+P, then typing",
       {{0, "\x1b]"}, {100, "ab"}, {0, "\x1bP"}, {60, "x\r"}},
       {"\x1b", "]", "a", "b", "\x1b", "P", "x", "\r"}},
      {"a string with a pause inside was typed",
       {{0, "\x1b]1;"}, {50, "x\x07"}},
       {"\x1b", "]", "1", ";", "x", "\x07"}},
      {"a string broken by another sequence was typed",
       {{0, "\x1b]ab\x1b[A"}},
       {"\x1b", "]", "a", "b", keys::kUp}},
      {"a string past 256 bytes is the terminal's to its end, or to a pause",
       {{0, "\x1b]" + longNumber + "\x07k\x1bP" + std::string(300, 'x')}, {100, "z"}},
       {"k", "z"}},
      {"a broken character, and a whole one",
       {{0, "\xc3"}, {50, "\xa9\xe2\x82\xac"}},
       {"\xc3", "\xa9", "\xe2\x82\xac"}},
      {"CR LF one Enter, an LF that comes later another",
       {{0, "\r\n"}, {0, "\r"}, {10, "\n"}},
       {"\r", "\r", "\r"}},
  };
  // Every case gets a keyboard of its own, so no half-read sequence carries over into the next.
  for (const KeyCase& c : cases) EXPECT_EQ(keysOf(c.pieces), c.keys) << c.what;
}

TEST(TerminalKeyboard, EscapeSequencesBecomeTwoCharacterKeys) {
  // The sequence is passed without its leading Escape. The expected strings need their length of
  // 2, since they begin with a NUL.
  EXPECT_EQ(keyForEscapeSequence("[D"), std::string("\0K", 2));
  EXPECT_EQ(keyForEscapeSequence("[C"), std::string("\0M", 2));
  EXPECT_EQ(keyForEscapeSequence("OH"), std::string("\0G", 2));
  EXPECT_EQ(keyForEscapeSequence("[4~"), std::string("\0O", 2));
  EXPECT_EQ(keyForEscapeSequence("OP"), std::string("\0;", 2));    // F1
  EXPECT_EQ(keyForEscapeSequence("[21~"), std::string("\0D", 2));  // F10
  // A sequence with no key gives an empty string here, not the unknown key that the keyboard
  // itself returns.
  EXPECT_EQ(keyForEscapeSequence("[99~"), "");
}

}  // namespace
}  // namespace travero
