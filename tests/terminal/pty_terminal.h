// SPDX-License-Identifier: GPL-2.0-or-later
// The real program at the slave end of a pseudo-terminal, with the test as
// the terminal: what it types, what the program sends, and what a terminal
// would show of that; and the screen model's rows for the same keys typed
// as a script, to compare with.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace travero::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A loop survey of four shots, typed from the start of the program to the menu.
inline const std::string kSurvey =
    "x\rBAN1\r1000\r1000\rstart\rSY2\r\r90\r300\r\r3\r\r0\r200\r\r4\r\r270\r300\r\r5\r\r180\r195"
    "\r\r\r";
inline const std::string kMap = "M\r\r";  // the automatic scale, not to the printer
inline const std::string kQuestion = "\x1b[c";
inline const std::string kWithSixel = "\x1b[?62;4;6;22c";
inline const std::string kWithoutSixel = "\x1b[?1;2c";  // as tmux answers

// The child's environment: none of the program's settings but those given.
inline void prepareChild(const fs::path& dir, const std::vector<std::string>& settings) {
  std::vector<std::string> names;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (entry.rfind("TRAVERO_", 0) == 0) names.push_back(entry.substr(0, entry.find('=')));
  }
  for (const std::string& name : names) unsetenv(name.c_str());
  for (const std::string& s : settings) {
    const size_t eq = s.find('=');
    setenv(s.substr(0, eq).c_str(), s.substr(eq + 1).c_str(), 1);
  }
  if (chdir(dir.c_str()) != 0) _exit(126);
}

class TestDirectory {
 public:
  TestDirectory() {
    std::string name = (fs::temp_directory_path() / "travero-terminal-XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
    fs::create_directories(path_ / "pictures");
  }
  ~TestDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The program at the slave end of a pseudo-terminal; the test is the terminal.
class TerminalRun {
 public:
  // `graphics`, when not empty, is the TRAVERO_GRAPHICS setting; the
  // window is 80 by 25 cells of `pixels` (8 by 20 unless told).
  explicit TerminalRun(const fs::path& dir, const std::string& graphics = {},
                       std::pair<unsigned short, unsigned short> pixels = {640, 500}) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    size.ws_xpixel = pixels.first;
    size.ws_ypixel = pixels.second;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      std::vector<std::string> environment = {"TERM=xterm-256color",
                                              "TRAVERO_PICTURES=" + (dir / "pictures").string()};
      if (!graphics.empty()) environment.push_back("TRAVERO_GRAPHICS=" + graphics);
      prepareChild(dir, environment);
      execl(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Sends `bytes`, reading what the program writes meanwhile, so that
  // neither waits for the other however much either sends.
  void type(const std::string& bytes) {
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    size_t sent = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (sent < bytes.size() && Clock::now() < end) {
      const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
      if (n > 0) {
        sent += static_cast<size_t>(n);
      } else {
        readSome(10);
      }
    }
    fcntl(master_, F_SETFL, flags);
    ASSERT_EQ(sent, bytes.size()) << "the program stopped reading its keys";
  }
  // Reads until `text` appears at or after `from`; its position, or npos
  // after ten seconds.
  size_t waitFor(const std::string& text, size_t from = 0) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      const size_t at = out_.find(text, from);
      if (at != std::string::npos) return at;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0 || !readSome(static_cast<int>(left))) return std::string::npos;
    }
  }
  // Types the survey and M: where the program's question to the terminal
  // begins, or npos when it never came.
  size_t typeSurveyAndMap() {
    type(kSurvey + kMap);
    return waitFor(kQuestion);
  }
  // Reads until nothing has come for `ms`.
  void settle(int ms = 150) {
    while (readSome(ms)) {
    }
  }
  // Reads to the end and returns the exit status, as a shell gives it: the
  // status of an exit, 128 + the signal of a death by a signal, and -1 only
  // when the program does not end in time.
  int exitStatus() {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      readSome(50);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        settle(50);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WEXITSTATUS(status);
      }
    }
    return -1;
  }
  const std::string& output() const { return out_; }
  pid_t pid() const { return pid_; }
  // The terminal's end of the pseudo-terminal.
  int master() const { return master_; }

 private:
  bool readSome(int waitMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // the program has gone
    out_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string out_;
};

// The screen's rows as a scripted run of `keys` leaves them when its keys
// end (the rows after the last clear), which is what the model holds then.
inline std::vector<std::string> modelRows(const fs::path& dir, const std::string& keys) {
  const fs::path keyFile = dir / "keys";
  const fs::path transcript = dir / "transcript";
  { std::ofstream(keyFile, std::ios::binary) << keys; }
  const pid_t pid = fork();
  if (pid == 0) {
    prepareChild(dir, {});
    const int in = open(keyFile.c_str(), O_RDONLY);
    const int out = open(transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int none = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(none, 2);
    execl(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  waitpid(pid, nullptr, 0);
  std::ifstream in(transcript, std::ios::binary);
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line == "\f") {
      rows.clear();
    } else {
      rows.push_back(line);
    }
  }
  return rows;
}

// What a terminal shows of the program's output: its text cells (placing,
// clearing, characters, line ends) and the sixel images it was sent.
struct Replay {
  explicit Replay(const std::string& bytes) {
    for (auto& row : cells) row.assign(80, " ");
    size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
        if (j >= bytes.size()) break;
        control(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'P') {
        const size_t end = bytes.find("\x1b\\", i);
        if (end == std::string::npos) break;
        images.push_back(bytes.substr(i, end + 2 - i));
        i = end + 2;
      } else if (c == '\r') {
        column = 0;
        ++i;
      } else if (c == '\n') {
        if (row == 24) {
          cells.erase(cells.begin());
          cells.emplace_back(80, " ");
        } else {
          ++row;
        }
        ++i;
      } else if (c < 0x20 || c == 0x7f) {
        ++i;
      } else {
        const size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        if (column < 80)
          cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = bytes.substr(i, length);
        ++column;
        i += length;
      }
    }
  }
  void control(const std::string& parameters, char final) {
    if (final == 'H') {
      int r = 1, c = 1;
      if (!parameters.empty()) std::sscanf(parameters.c_str(), "%d;%d", &r, &c);
      row = std::clamp(r, 1, 25) - 1;
      column = std::clamp(c, 1, 80) - 1;
    } else if (final == 'J' && parameters == "2") {
      for (auto& cellRow : cells) cellRow.assign(80, " ");
    }
  }
  // The rows as text, trailing blanks and empty rows at the bottom dropped.
  std::vector<std::string> rows() const {
    std::vector<std::string> text;
    for (const auto& cellRow : cells) {
      std::string line;
      for (const std::string& cell : cellRow) line += cell;
      line.erase(line.find_last_not_of(' ') + 1);
      text.push_back(line);
    }
    while (!text.empty() && text.back().empty()) text.pop_back();
    return text;
  }

  std::vector<std::vector<std::string>> cells{25};
  int row = 0, column = 0;
  std::vector<std::string> images;
};

// True when a row of the terminal, as the output leaves it, holds `text`.
inline bool shows(const std::string& output, const std::string& text) {
  for (const std::string& row : Replay(output).rows()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Reads until a row of the terminal holds `text`: true, or false after ten
// seconds. (The program sends only the cells that change, so a text on the
// screen need not stand whole in what it sent.)
inline bool waitUntilShown(TerminalRun& run, const std::string& text) {
  const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
  while (!shows(run.output(), text)) {
    if (Clock::now() >= end) return false;
    run.settle(20);
  }
  return true;
}

inline size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

inline bool hasBraille(const std::vector<std::string>& rows) {
  for (const std::string& r : rows) {
    if (r.find("\xe2\xa0") != std::string::npos || r.find("\xe2\xa3") != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace travero::testing
