// SPDX-License-Identifier: GPL-2.0-or-later
// The real program, forked, meeting signals: while it saves a big table,
// reads a file, waits for a printer or a terminal, and while it waits for
// keys. Keys come through a pipe that stays open, as from a person who has
// not finished typing, or from a pseudo-terminal of the test's own.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "datafile/state_file.h"
#include "support/survey_fixture.h"
#include "survey_file/survey_reader.h"

extern char** environ;

namespace travero {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStations = 20000;
// Start-up with room for the big table, R of it, W of it to out.TRV.
const std::string kReadThenWrite = "\nY20000\nBRbig\nWout\n";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The system call `pid` is blocked in, by number; -1 while it runs or
// cannot be looked at.
int blockedIn(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  int number = -1;
  return call >> number ? number : -1;
}

// Whether `pid` is blocked as a keyboard waits for a key: in read(2), or in
// poll(2) or ppoll(2) before it.
bool blockedForKeys(pid_t pid) {
  const int call = blockedIn(pid);
  return call == SYS_read || call == SYS_poll || call == SYS_ppoll;
}

// True once `pid` waits for a key; false after 20 s.
bool waitsForKeys(pid_t pid) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (!blockedForKeys(pid)) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The wait status of `pid`, or -1 when it did not end within 20 seconds (it
// is killed then).
int waitForExit(pid_t pid) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status;
}

class SignalRescueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "travero-rescue-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work = pattern;
    dir = work / "drive";
    fs::create_directory(dir);
    ProgramState state;
    state.stations = StationTable(kStations);
    for (int i = 0; i < kStations; ++i) {
      state.stations.append({testing::numbered("s", i), i == 0 ? "" : testing::numbered("s", i - 1),
                             static_cast<float>(i % 360), 10, 0, " c1 t10", 1, 2,
                             static_cast<float>(i), 2, "a remark"});
    }
    std::ofstream(dir / "big.TRV", std::ios::binary) << surveyFileText(state);
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (keys >= 0) close(keys);
    fs::remove_all(work);
  }

  // A run of the program: its process and the pipe its keys come through.
  struct Child {
    pid_t pid = -1;
    int keys = -1;
  };
  // Starts the program in the drive directory with `typed` as its first keys,
  // standard output and error going to the files `output` and `errors` of
  // the work directory, with `settings` in its environment (VAR=value sets
  // VAR, VAR alone removes it) and files no larger than `fileSizeLimit`
  // bytes when they are given.
  Child launch(const std::string& typed, const std::string& output, const std::string& errors,
               std::vector<std::string> settings = {}, rlim_t fileSizeLimit = RLIM_INFINITY) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string outputPath = (work / output).string();
    const std::string errorsPath = (work / errors).string();
    const pid_t child = fork();
    if (child == 0) {
      dup2(fds[0], STDIN_FILENO);
      close(fds[0]);
      close(fds[1]);
      int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      if (chdir(dir.c_str()) != 0) _exit(120);
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      rlimit fileSize{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      std::vector<char*> env;
      for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        const std::string_view name = entry.substr(0, entry.find('='));
        const bool replaced =
            std::any_of(settings.begin(), settings.end(), [&](const std::string& s) {
              return std::string_view(s).substr(0, s.find('=')) == name;
            });
        if (entry.substr(0, 8) != "TRAVERO_" && !replaced) env.push_back(*e);
      }
      for (std::string& setting : settings) {
        if (setting.find('=') != std::string::npos) env.push_back(setting.data());
      }
      env.push_back(nullptr);
      execle(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr), env.data());
      _exit(121);
    }
    close(fds[0]);
    if (child < 0) {
      close(fds[1]);
      return {};
    }
    if (write(fds[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
      kill(child, SIGKILL);
    }
    return {child, fds[1]};
  }
  // The main run of a test, through `pid` and `keys`, to "stdout" and "stderr".
  void start(const std::string& typed, std::vector<std::string> settings = {},
             rlim_t fileSizeLimit = RLIM_INFINITY) {
    const Child child = launch(typed, "stdout", "stderr", std::move(settings), fileSizeLimit);
    ASSERT_GT(child.pid, 0);
    pid = child.pid;
    keys = child.keys;
  }

  // The wait status of `child` (see waitForExit).
  static int finish(Child& child) {
    const int status = waitForExit(child.pid);
    child.pid = -1;
    if (child.keys >= 0) close(child.keys);
    child.keys = -1;
    return status;
  }
  int finish() {
    Child child{pid, keys};
    pid = -1;
    keys = -1;
    return finish(child);
  }

  bool temporaryFileThere() const {
    bool found = false;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return false;
    while (dirent* entry = readdir(d)) {
      if (std::string_view(entry->d_name).substr(0, 9) == ".travero-") found = true;
    }
    closedir(d);
    return found;
  }
  enum class SaveSeen { kSeen, kMissed, kNever };
  // Waits until the temporary file of the save to out.TRV is there; kMissed
  // when the save was over before a look found it (a loaded machine may not
  // give this process a turn for the whole of a save). The waits look
  // without a pause, as a save lasts only milliseconds.
  SaveSeen waitForSave() const {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
      if (temporaryFileThere()) return SaveSeen::kSeen;
      if (fs::exists(dir / "out.TRV")) {
        return temporaryFileThere() ? SaveSeen::kSeen : SaveSeen::kMissed;
      }
      if (Clock::now() > deadline) return SaveSeen::kNever;
    }
  }
  // Starts a read and a save and waits until the save's temporary file is
  // there: a run whose save was missed is ended and started again.
  bool startSave() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      start(kReadThenWrite);
      const SaveSeen seen = waitForSave();
      if (seen != SaveSeen::kMissed) return seen == SaveSeen::kSeen;
      kill(pid, SIGKILL);
      finish();
      clean();
    }
    return false;
  }
  // Waits until the temporary file is gone again.
  bool waitForTemporaryFileGone() const {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (temporaryFileThere()) {
      if (Clock::now() > deadline) return false;
    }
    return true;
  }

  // Every name in the drive directory but the big file.
  std::vector<std::string> leftOver() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename() != "big.TRV") names.push_back(e.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The stations of the survey file `name`, in the drive directory unless
  // the name says where.
  size_t stationsIn(const fs::path& name) const {
    ParsedSurvey parsed = parseSurveyFile(readAll(dir / name));
    return parsed.headerComplete && !parsed.endedInsideRecord ? parsed.records.size() : 0;
  }
  std::string errors() const { return readAll(work / "stderr"); }
  std::string transcript() const { return readAll(work / "stdout"); }
  void clean() const {
    for (const std::string& name : leftOver()) fs::remove(dir / name);
  }

  Clock::duration saveTime();
  template <typename Check>
  void signalDuringSaves(std::initializer_list<int> signals, int timings, Check check);

  fs::path work;
  fs::path dir;
  pid_t pid = -1;
  int keys = -1;
};

// How long a save of the big table takes here, from its temporary file to
// the rename (the run is then ended with SIGTERM and cleaned away).
Clock::duration SignalRescueTest::saveTime() {
  if (!startSave()) return {};
  const auto began = Clock::now();
  if (!waitForTemporaryFileGone()) return {};
  const auto saving = Clock::now() - began;
  kill(pid, SIGTERM);
  finish();
  clean();
  return saving;
}

// Sends `signals` (in turn) at `timings` moments spread over a save; after
// each run `check` looks at the wait status, then the directory is cleaned.
template <typename Check>
void SignalRescueTest::signalDuringSaves(std::initializer_list<int> signals, int timings,
                                         Check check) {
  const Clock::duration saving = saveTime();
  ASSERT_GT(saving.count(), 0);
  const std::vector<int> sent(signals);
  for (int i = 0; i < timings; ++i) {
    const int signo = sent[static_cast<size_t>(i) % sent.size()];
    ASSERT_TRUE(startSave()) << i;
    std::this_thread::sleep_for(saving * i / timings);
    kill(pid, signo);
    check(signo, finish(), i);
    clean();
  }
}

// SIGTERM, SIGHUP, SIGINT or SIGQUIT at 40 moments of a save: the save
// finishes, the table is rescued, and no temporary file is ever left.
TEST_F(SignalRescueTest, AStopSignalDuringASaveLeavesNoTemporaryFile) {
  signalDuringSaves({SIGTERM, SIGHUP, SIGINT, SIGQUIT}, 40, [this](int signo, int status, int i) {
    ASSERT_TRUE(WIFEXITED(status)) << i << ": status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signo) << i;
    EXPECT_EQ(leftOver(), (std::vector<std::string>{"RESCUE.TRV", "out.TRV"})) << i;
    EXPECT_EQ(stationsIn("out.TRV"), static_cast<size_t>(kStations)) << i;
    EXPECT_EQ(stationsIn("RESCUE.TRV"), static_cast<size_t>(kStations)) << i;
    EXPECT_NE(errors().find("20000 stations saved in A:RESCUE.TRV"), std::string::npos) << errors();
  });
}

// Two runs in one folder stopped at the same moment (as a terminal
// multiplexer's hang-up reaches every run at once): each rescue takes a
// name of its own, and each says which.
TEST_F(SignalRescueTest, TwoRunsStoppedAtOnceRescueIntoFilesOfTheirOwn) {
  for (int round = 0; round < 20; ++round) {
    const int signo = round % 2 == 0 ? SIGHUP : SIGTERM;
    Child first = launch("\nnBAnfirst\n1\n2\n\n", "first.out", "first.err");
    Child second = launch("\nnBAnsecond\n3\n4\n\n", "second.out", "second.err");
    ASSERT_TRUE(waitsForKeys(first.pid) && waitsForKeys(second.pid)) << round;
    kill(first.pid, signo);
    kill(second.pid, signo);
    EXPECT_EQ(finish(first), (128 + signo) << 8) << round;
    EXPECT_EQ(finish(second), (128 + signo) << 8) << round;
    ASSERT_EQ(leftOver(), (std::vector<std::string>{"RESCUE.TRV", "RESCUE1.TRV"})) << round;
    std::set<std::string> names;
    for (const char* file : {"RESCUE.TRV", "RESCUE1.TRV"}) {
      ParsedSurvey back = parseSurveyFile(readAll(dir / file));
      ASSERT_EQ(back.records.size(), 1u) << round << " " << file;
      names.insert(back.records[0].name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"first", "second"})) << round;
    const std::string saidFirst = readAll(work / "first.err");
    const std::string saidSecond = readAll(work / "second.err");
    const bool firstGotRescue = saidFirst.find("saved in A:RESCUE.TRV ") != std::string::npos;
    EXPECT_NE(saidFirst.find(firstGotRescue ? "A:RESCUE.TRV " : "A:RESCUE1.TRV "),
              std::string::npos)
        << saidFirst;
    EXPECT_NE(saidSecond.find(firstGotRescue ? "A:RESCUE1.TRV " : "A:RESCUE.TRV "),
              std::string::npos)
        << saidSecond;
    clean();
  }
}

// Two runs that save under one new name at once: the file is the survey of
// one of them, and the other is asked "Overwrite file? N" (and says no)
// instead of replacing it unasked.
TEST_F(SignalRescueTest, TwoSavesUnderOneNewNameNeverReplaceEachOtherUnasked) {
  ProgramState other;
  other.stations = StationTable(kStations);
  for (int i = 0; i < kStations; ++i) {
    other.stations.append({testing::numbered("t", i), "", 0, 10, 0, " c0 t10", 1, 2,
                           static_cast<float>(i), 2, "another survey"});
  }
  std::ofstream(dir / "other.TRV", std::ios::binary) << surveyFileText(other);
  for (int round = 0; round < 10; ++round) {
    Child first = launch("\nY20000\nBRbig\nWsame\nNQ", "first.out", "first.err");
    Child second = launch("\nY20000\nBRother\nWsame\nNQ", "second.out", "second.err");
    EXPECT_EQ(finish(first), 0) << round;
    EXPECT_EQ(finish(second), 0) << round;
    ParsedSurvey saved = parseSurveyFile(readAll(dir / "same.TRV"));
    ASSERT_EQ(saved.records.size(), static_cast<size_t>(kStations)) << round;
    const bool firstWrote = saved.records[0].name == "s0";
    const std::string asked = readAll(work / (firstWrote ? "second.out" : "first.out"));
    const std::string wrote = readAll(work / (firstWrote ? "first.out" : "second.out"));
    EXPECT_NE(asked.find("Overwrite file? N"), std::string::npos) << round;
    EXPECT_EQ(wrote.find("Overwrite file?"), std::string::npos) << round;
    EXPECT_EQ(leftOver(), (std::vector<std::string>{"other.TRV", "same.TRV"})) << round;
    fs::remove(dir / "same.TRV");
  }
}

// The descriptor through which `pid` reads `path`, -1 while it has none.
int descriptorOf(pid_t pid, const fs::path& path) {
  std::error_code error;
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : fs::directory_iterator(fds, error)) {
    if (fs::read_symlink(entry.path(), error) == path) return std::stoi(entry.path().filename());
  }
  return -1;
}

// Where `pid` stands in the file it reads through `fd`.
long long positionOf(pid_t pid, int fd) {
  std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
  std::string word;
  long long position = -1;
  while (info >> word) {
    if (word == "pos:" && info >> position) break;
  }
  return position;
}

// Drive A: missing, or a file: the rescue goes to the home folder; without
// one, to the temporary folder, for its owner's eyes only; and when that is
// missing too, each failure is told and the status stays. Standard error
// names the file by its absolute name.
TEST_F(SignalRescueTest, WhereDriveACannotTakeTheRescueItGoesHomeOrToTheTemporaryFolder) {
  const fs::path home = work / "home";
  const fs::path temporary = work / "tmp";
  fs::create_directory(home);
  fs::create_directory(temporary);
  std::ofstream(work / "a-file") << "not a folder";
  const std::string missing = "TRAVERO_DRIVE_A=" + (work / "missing").string();
  const std::string aFile = "TRAVERO_DRIVE_A=" + (work / "a-file").string();
  const std::string atHome = "HOME=" + home.string();
  const std::string inTemporary = "TMPDIR=" + temporary.string();
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    fs::path folder;  // where the rescue goes; empty for nowhere
  };
  const Case cases[] = {
      {"A: missing", {missing, atHome, inTemporary}, home},
      {"A: a file", {aFile, atHome, inTemporary}, home},
      {"no home", {missing, "HOME", inTemporary}, temporary},
      {"home missing", {missing, "HOME=" + (work / "nohome").string(), inTemporary}, temporary},
      {"nowhere", {missing, "HOME", "TMPDIR=" + (work / "notmp").string()}, {}},
  };
  const mode_t mask = umask(022);
  for (const Case& c : cases) {
    start("\nnBAnst0\n1\n2\n\n", c.settings);
    ASSERT_TRUE(waitsForKeys(pid)) << c.what;
    kill(pid, SIGTERM);
    EXPECT_EQ(finish(), (128 + SIGTERM) << 8) << c.what;
    const std::string said = errors();
    EXPECT_EQ(said.find("travero: terminated\n"
                        "travero: 1 station could not be saved on drive A: (Drive not ready)\n"),
              0u)
        << c.what << ": " << said;
    if (c.folder.empty()) {
      EXPECT_NE(said.find("travero: 1 station could not be saved in " + (work / "notmp").string() +
                          " (no such folder)\n"),
                std::string::npos)
          << said;
      continue;
    }
    const fs::path rescue = fs::canonical(c.folder) / "RESCUE.TRV";
    EXPECT_EQ(stationsIn(rescue), 1u) << c.what;
    EXPECT_TRUE(said.ends_with("travero: 1 station saved in " + rescue.string() + "\n")) << said;
    struct stat info {};
    ASSERT_EQ(stat(rescue.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.folder == temporary ? 0600u : 0644u) << c.what;
    fs::remove(rescue);
  }
  umask(mask);
}

// A file that grows while R reads it (another program appends to it, always
// well ahead of the reading): a stop ends the reading at once, and the
// rescue holds the table as it was before R. R reads faster than any
// appender writes once the table is full (the rest is only counted), so
// the program is held still (SIGSTOP) well into the reading and the stop is
// sent only where the file is still well ahead of it: the reading cannot
// run to the file's end first, however loaded the machine. A run whose
// reading was over before it could be held is ended and started again.
TEST_F(SignalRescueTest, AStopWhileRReadsAGrowingFileLeavesTheTableAsBeforeR) {
  const fs::path growing = fs::canonical(dir) / "grow.TRV";
  const std::string whole = readAll(dir / "big.TRV");
  const std::string records = whole.substr(whole.find("\r\ns1\r\n") + 2);  // records only
  constexpr long long kAhead = 64LL << 20;  // more than R reads in a moment
  constexpr long long kInto = 8LL << 20;    // far past the 100 rows the table holds
  constexpr long long kMargin = 4LL << 20;  // many of R's pieces still to read
  bool caught = false;
  for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
    {
      std::ofstream out(growing, std::ios::binary | std::ios::trunc);
      out << whole;
      while (static_cast<long long>(out.tellp()) < kAhead) out << records;
    }
    start("\nnBAnst0\n1\n2\n\nRgrow\n");
    std::atomic<bool> stop{false};
    std::atomic<int> descriptor{-1};
    std::thread appender([&] {
      std::ofstream out(growing, std::ios::binary | std::ios::app);
      while (!stop) {
        if (descriptor < 0) descriptor = descriptorOf(pid, growing);
        const long long read = descriptor < 0 ? -1 : positionOf(pid, descriptor);
        if (read >= 0 && static_cast<long long>(fs::file_size(growing)) - read < kAhead) {
          out << records;
          out.flush();
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    });
    // Held still once well into the reading.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while ((descriptor < 0 || positionOf(pid, descriptor) < kInto) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGSTOP);
    int held = 0;
    const bool stopped = waitpid(pid, &held, WUNTRACED) == pid && WIFSTOPPED(held);
    const long long at = descriptor < 0 ? -1 : positionOf(pid, descriptor);
    caught =
        stopped && at >= kInto && static_cast<long long>(fs::file_size(growing)) - at > kMargin;
    if (caught) {
      kill(pid, SIGTERM);
      kill(pid, SIGCONT);
    } else {
      kill(pid, SIGKILL);
    }
    const int status = finish();
    stop = true;
    appender.join();
    ASSERT_TRUE(stopped) << "the program ended while R read: status " << held;
    if (!caught) {
      clean();
      continue;
    }
    EXPECT_EQ(status, (128 + SIGTERM) << 8);
    ParsedSurvey rescued = parseSurveyFile(readAll(dir / "RESCUE.TRV"));
    ASSERT_EQ(rescued.records.size(), 1u);
    EXPECT_EQ(rescued.records[0].name, "st0");
    EXPECT_EQ(errors(), "travero: terminated\ntravero: 1 station saved in A:RESCUE.TRV (" +
                            (fs::canonical(dir) / "RESCUE.TRV").string() + ")\n");
  }
  EXPECT_TRUE(caught) << "in ten runs, R was never held in the middle of the file";
}

// A printer pipe whose reader never reads: the listing waits for it, but a
// stop ends the wait at once and the survey is rescued.
TEST_F(SignalRescueTest, AStopWhileThePrinterWaitsRescuesAtOnce) {
  const fs::path fifo = work / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never read
  ASSERT_GE(reader, 0);
  for (int signo : {SIGTERM, SIGINT}) {
    start("\nY20000\nBRbig\nLNY", {"TRAVERO_PRINTER=" + fifo.string()});
    // The pipe full, the program waits for its reader.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int queued = 0;
    while ((ioctl(reader, FIONREAD, &queued) != 0 || queued < 60000) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, signo);
    EXPECT_EQ(finish(), (128 + signo) << 8) << signo;
    EXPECT_EQ(stationsIn("RESCUE.TRV"), static_cast<size_t>(kStations)) << signo;
    char chunk[65536];
    while (read(reader, chunk, sizeof chunk) > 0) {
    }
    clean();
  }
  close(reader);
}

// SIGUSR1 or SIGALRM during a save: the program dies of the signal and the
// temporary file goes with it; the named file is whole or not there.
TEST_F(SignalRescueTest, AFatalSignalDuringASaveLeavesNoTemporaryFile) {
  signalDuringSaves({SIGUSR1, SIGALRM}, 20, [this](int signo, int status, int i) {
    ASSERT_TRUE(WIFSIGNALED(status)) << i << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), signo) << i;
    std::vector<std::string> left = leftOver();
    EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"out.TRV"}) << i;
    if (!left.empty()) {
      EXPECT_EQ(stationsIn("out.TRV"), static_cast<size_t>(kStations)) << i;
    }
  });
}

// Waiting for a key, with stations: rescued, and a second rescue takes the
// next name; R reads the rescue file back. Without stations, nothing.
TEST_F(SignalRescueTest, AHangUpWhileWaitingForAKeyRescuesTheTable) {
  const std::string oneStation = "\nnBAnst0\n1\n2\nthe remark\n";
  for (int signo : {SIGHUP, SIGTERM}) {
    start(oneStation);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, signo);
    EXPECT_EQ(finish(), (128 + signo) << 8);
  }
  EXPECT_EQ(leftOver(), (std::vector<std::string>{"RESCUE.TRV", "RESCUE1.TRV"}));
  EXPECT_EQ(readAll(dir / "RESCUE.TRV"), readAll(dir / "RESCUE1.TRV"));
  EXPECT_NE(errors().find("travero: terminated\ntravero: 1 station saved in A:RESCUE1.TRV ("),
            std::string::npos)
      << errors();
  ParsedSurvey back = parseSurveyFile(readAll(dir / "RESCUE.TRV"));
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].name, "st0");
  EXPECT_FLOAT_EQ(back.records[0].north, 1);
  EXPECT_EQ(back.records[0].remark, "the remark");

  start("\nnBRRESCUE\nLN\n\n");  // R, then L to the screen
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  close(keys);  // the end of a script: no rescue
  keys = -1;
  EXPECT_EQ(finish(), 1 << 8);
  EXPECT_EQ(errors(), "travero: end of input\n");
  EXPECT_NE(transcript().find("\nTO                 NORTH     EAST\n"
                              "st0                 1         2        the remark\n"),
            std::string::npos)
      << transcript();
  EXPECT_EQ(leftOver(), (std::vector<std::string>{"RESCUE.TRV", "RESCUE1.TRV"}));

  clean();
  start("\nnB");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(pid, SIGHUP);
  EXPECT_EQ(finish(), (128 + SIGHUP) << 8);
  EXPECT_EQ(errors(), "travero: hang-up\n");
  EXPECT_TRUE(leftOver().empty());
}

// A survey file that grows past the size limit, a printer pipe whose reader
// went away, a printer pipe that nobody reads: each is reported, and the
// program goes on to Q.
TEST_F(SignalRescueTest, AFullFileOrAGonePrinterIsReportedNotFatal) {
  start(kReadThenWrite + "Q", {}, 100000);
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(transcript().find("Can't write A:out.TRV: File too large"), std::string::npos)
      << transcript();
  EXPECT_FALSE(temporaryFileThere());
  EXPECT_EQ(leftOver(), std::vector<std::string>{});

  const fs::path fifo = work / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Nobody reads it: the listing says the printer is not ready.
  start("\nnBAnst0\n1\n2\n\nLNYQ", {"TRAVERO_PRINTER=" + fifo.string()});
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(transcript().find("Device fault 25: the printer is not ready."), std::string::npos)
      << transcript();

  // Read at first, then no more: the second listing meets a broken pipe.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // not the program's
  ASSERT_GE(reader, 0);
  start("\nnBAnst0\n1\n2\n\nLNY", {"TRAVERO_PRINTER=" + fifo.string()});
  std::string printed;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (printed.find("st0") == std::string::npos && Clock::now() < deadline) {
    char chunk[256];
    ssize_t got = read(reader, chunk, sizeof chunk);
    if (got > 0) printed.append(chunk, static_cast<size_t>(got));
  }
  ASSERT_NE(printed.find("st0"), std::string::npos);
  close(reader);
  const std::string again = "LNYQ";
  ASSERT_EQ(write(keys, again.data(), again.size()), static_cast<ssize_t>(again.size()));
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(transcript().find("Device fault 25: the printer is not ready."), std::string::npos)
      << transcript();
}

// The real program at a pseudo-terminal of the test's own, as the terminal
// goes: one that stops reading what it is sent while the program is told
// to stop, and one whose window is closed. Start-up past its questions and
// station st0 at 1, 2, as typed there: back at the menu.
const std::string kOneStationTyped = "xnBAnst0\r1\r2\r\r";

class TerminalEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "travero-terminal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    fs::remove_all(dir);
  }

  // The program at the replica side, in `dir`, its errors to a file; with
  // SIGHUP ignored when `ignoreHangUp` (as nohup starts it), so that only
  // what the terminal itself does tells it the terminal went away.
  void start(bool ignoreHangUp = false) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (char** e = environ; *e != nullptr;) {
        const std::string entry = *e;
        if (entry.rfind("TRAVERO_", 0) == 0) {
          unsetenv(entry.substr(0, entry.find('=')).c_str());
        } else {
          ++e;
        }
      }
      setenv("TERM", "xterm-256color", 1);
      if (chdir(dir.c_str()) != 0) _exit(120);
      const int errors = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(errors, STDERR_FILENO);
      if (ignoreHangUp) signal(SIGHUP, SIG_IGN);
      execl(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr));
      _exit(121);
    }
  }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Types kOneStationTyped, reading what the program shows, until it has taken
  // every key and waits for the next at the menu shown again after A; false
  // after 20 s. Waiting for keys alone is not enough: the program may have
  // read the keys into its own buffer and wait, in the same calls, for a
  // terminal's reply before it gets to them.
  bool assignOneStation() {
    type(kOneStationTyped);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::string shown;
    bool waiting = false;
    while (!waiting && Clock::now() < deadline) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char chunk[4096];
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) break;
        shown.append(chunk, static_cast<size_t>(got));
      }
      waiting = menusShown(shown) >= 2 && typedAhead() == 0 && blockedForKeys(pid);
    }
    return waiting;
  }
  // The menus in `shown`: each ends with its free figure (on a terminal its
  // words are placed one by one, so "free." stands alone).
  static int menusShown(const std::string& shown) {
    int menus = 0;
    for (size_t at = shown.find("free."); at != std::string::npos;
         at = shown.find("free.", at + 1)) {
      ++menus;
    }
    return menus;
  }
  // The keys typed that the program has not read yet; -1 when unknown.
  int typedAhead() const {
    const int replica = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    int typed = -1;
    if (replica >= 0 && ioctl(replica, FIONREAD, &typed) != 0) typed = -1;
    if (replica >= 0) close(replica);
    return typed;
  }
  int finish() { return waitForExit(std::exchange(pid, -1)); }
  // The stations of the rescue file, -1 when there is none.
  long rescued() const {
    if (!fs::exists(dir / "RESCUE.TRV")) return -1;
    return static_cast<long>(parseSurveyFile(readAll(dir / "RESCUE.TRV")).records.size());
  }

  fs::path dir;
  pid_t pid = -1;
  int master = -1;
};

// The terminal takes nothing more, and the program waits to write to it
// (each H redraws the scrolling menu); a stop ends that wait: the survey is
// rescued and the program ends at once.
TEST_F(TerminalEndTest, AStopWhileTheTerminalTakesNothingRescuesAtOnce) {
  for (int signo : {SIGTERM, SIGHUP, SIGQUIT}) {
    start();
    ASSERT_TRUE(assignOneStation()) << signo;
    std::string notices;
    for (int i = 0; i < 200; ++i) notices += "HP";  // and read no more
    type(notices);
    // Blocked with keys still to read, for 200 ms on end: waiting to write.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int steady = 0;
    while (steady < 10 && Clock::now() < deadline) {
      steady = blockedIn(pid) >= 0 && typedAhead() > 0 ? steady + 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(steady, 10) << "the program never waited to write";
    kill(pid, signo);
    EXPECT_EQ(finish(), (128 + signo) << 8) << signo;
    EXPECT_EQ(rescued(), 1) << signo;
    EXPECT_NE(readAll(dir / "stderr").find("1 station saved in A:RESCUE.TRV"), std::string::npos)
        << signo;
    close(master);
    master = -1;
    fs::remove(dir / "RESCUE.TRV");
  }
}

// The terminal's window is closed: the keys end, and that is a hang-up,
// whether or not the signal of it reaches the program.
TEST_F(TerminalEndTest, AClosedTerminalIsAHangUp) {
  for (bool ignoreHangUp : {true, false}) {
    start(ignoreHangUp);
    ASSERT_TRUE(assignOneStation()) << ignoreHangUp;
    close(master);
    master = -1;
    EXPECT_EQ(finish(), (128 + SIGHUP) << 8) << ignoreHangUp;
    EXPECT_EQ(rescued(), 1) << ignoreHangUp;
    EXPECT_EQ(readAll(dir / "stderr").substr(0, 17), "travero: hang-up\n") << ignoreHangUp;
    fs::remove(dir / "RESCUE.TRV");
  }
}

}  // namespace
}  // namespace travero
