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
#include "platform/terminal_keyboard.h"
#include "support/test_platform.h"

namespace travero {
namespace {

TEST(ScriptKeyboard, EveryByteIsAKeyAndEachLineEndOneEnter) {
  ScriptKeyboard keys(std::string("a\r\nb\nc\r\x00;", 9));
  const std::string expected[] = {"a", "\r", "b", "\r", "c", "\r", std::string("\0;", 2)};
  for (const std::string& key : expected) EXPECT_EQ(keys.readKey(), key);
  EXPECT_FALSE(keys.readKey().has_value());
}

TEST(ScriptKeyboard, ALoneNulAtTheEndIsTheEndOfInput) {
  ScriptKeyboard keys(std::string("\0", 1));
  EXPECT_FALSE(keys.readKey().has_value());
}

TEST(ScriptKeyboard, ALinePromptReadsTheBytesToTheLineEndAsTyped) {
  // At a line prompt a NUL is a byte like any other: it must not take the
  // line end that follows it into a key.
  testing::TestPlatform tp(std::string("ab\0\nnext\r\nlast\rx", 16));
  EXPECT_EQ(tp.console.readLine(), std::string("ab\0", 3));
  EXPECT_EQ(tp.console.readLine(), "next");
  EXPECT_EQ(tp.console.readLine(), "last");
  EXPECT_EQ(tp.console.readKey(), "x");
}

TEST(ScriptKeyboard, InputEndingInsideALineShowsWhatWasTyped) {
  testing::TestPlatform tp("half a na");
  tp.console.print("Name ->");
  EXPECT_THROW(tp.console.readLine(), testing::KeysRanOut);
  EXPECT_EQ(tp.transcript(), "Name ->half a na\n");
}

// Bytes as a terminal sends them, through a pipe.
std::vector<std::string> terminalKeys(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  TerminalKeyboard keyboard(fds[0]);
  std::vector<std::string> keys;
  while (auto key = keyboard.readKey()) keys.push_back(*key);
  close(fds[0]);
  return keys;
}

TEST(TerminalKeyboard, NoKeyIsLostBehindALoneEscapeOrABrokenCharacter) {
  const std::vector<std::string> expected = {"\x1b", "q", "\x1b", "\r", "\xc3", "a", "\xc3\xa9"};
  EXPECT_EQ(terminalKeys("\x1bq\x1b\r\xc3"
                         "a\xc3\xa9"),
            expected);
}

TEST(TerminalKeyboard, APastedCrLfIsOneEnter) {
  // CR LF, CR alone, LF alone: each one Enter; CR CR two.
  const std::vector<std::string> expected = {"a", "\r", "b", "\r", "\r", "\r", "c", "\r"};
  EXPECT_EQ(terminalKeys("a\r\nb\r\r\n\nc\r"), expected);
}

TEST(Keyboards, TellTheEndOfTheInputFromAReadError) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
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
    ADD_FAILURE() << "no end of input";
  } catch (const InputEnded& ended) {
    EXPECT_EQ(ended.why().reason, KeysEnded::Reason::kEndOfInput);
    EXPECT_TRUE(ended.scripted());
    EXPECT_STREQ(ended.what(), "end of input");
    EXPECT_EQ(ended.exitStatus(), 1);
  }
  const InputEnded hangUp(KeysEnded{KeysEnded::Reason::kStopSignal, SIGHUP}, false);
  EXPECT_STREQ(hangUp.what(), "hang-up");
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
  installSignalHandlers();
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  const pid_t parent = getpid();
  if (fork() == 0) {
    usleep(100 * 1000);
    kill(parent, SIGTERM);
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
  const bool none = !keys.readKey().has_value() && !keys.readTypedLine(line);
  std::exit(none && keys.whyEnded().code == SIGHUP && stopSignal() == SIGHUP ? 0 : 1);
}

TEST(Keyboards, AHangUpOrTerminationEndsTheKeys) {
  EXPECT_EXIT(waitForAKeyUntilTerminated(false), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(waitForAKeyUntilTerminated(true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(readKeysAfterAHangUp(), ::testing::ExitedWithCode(0), "");
}

TEST(TerminalKeyboard, EscapeSequencesBecomeTwoCharacterKeys) {
  EXPECT_EQ(keyForEscapeSequence("[D"), std::string("\0K", 2));
  EXPECT_EQ(keyForEscapeSequence("[C"), std::string("\0M", 2));
  EXPECT_EQ(keyForEscapeSequence("OH"), std::string("\0G", 2));
  EXPECT_EQ(keyForEscapeSequence("[4~"), std::string("\0O", 2));
  EXPECT_EQ(keyForEscapeSequence("OP"), std::string("\0;", 2));    // F1
  EXPECT_EQ(keyForEscapeSequence("[21~"), std::string("\0D", 2));  // F10
  EXPECT_EQ(keyForEscapeSequence("[99~"), "");
}

}  // namespace
}  // namespace travero
