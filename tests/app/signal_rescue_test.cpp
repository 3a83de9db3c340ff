// The real program, forked, meeting signals: while it saves a big table,
// and while it waits for keys. Keys come through a pipe that stays open, as
// from a person who has not finished typing.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/program_state.h"
#include "datafile/survey_format.h"
#include "support/survey_fixture.h"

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

  // Starts the program in the drive directory with `typed` as its first keys,
  // with `setting` (VAR=value) in its environment and files no larger than
  // `fileSizeLimit` bytes when they are given.
  void start(const std::string& typed, const std::string& setting = {},
             rlim_t fileSizeLimit = RLIM_INFINITY) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string errors = (work / "stderr").string();
    const std::string output = (work / "stdout").string();
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(fds[0], STDIN_FILENO);
      close(fds[0]);
      close(fds[1]);
      int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      if (chdir(dir.c_str()) != 0) _exit(120);
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      rlimit fileSize{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      std::vector<char*> env;
      for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).substr(0, 8) != "TRAVERO_") env.push_back(*e);
      }
      std::string extra = setting;
      if (!extra.empty()) env.push_back(extra.data());
      env.push_back(nullptr);
      execle(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr), env.data());
      _exit(121);
    }
    close(fds[0]);
    keys = fds[1];
    ASSERT_EQ(write(keys, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  }

  // The wait status, or -1 when the program did not end within 20 seconds.
  int finish() {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid = -1;
    if (keys >= 0) close(keys);
    keys = -1;
    return status;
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
  size_t stationsIn(const std::string& name) const {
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
  start("\nnBAnst0\n1\n2\n\nLNYQ", "TRAVERO_PRINTER=" + fifo.string());
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(transcript().find("Device fault 25: the printer is not ready."), std::string::npos)
      << transcript();

  // Read at first, then no more: the second listing meets a broken pipe.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // not the program's
  ASSERT_GE(reader, 0);
  start("\nnBAnst0\n1\n2\n\nLNY", "TRAVERO_PRINTER=" + fifo.string());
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

}  // namespace
}  // namespace travero
