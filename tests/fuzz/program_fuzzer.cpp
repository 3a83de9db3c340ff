// The whole program on a key script: the input's bytes are the keys, typed
// as a script types them (every byte a key, CR, LF or CR LF one Enter, a NUL
// and the byte after it one key). The devices are in memory: drive A: holds
// a small survey file, B: is an empty disk, C: a write-protected one, D: is
// not ready, and the printer keeps what it is sent. A run ends through Q
// (status 0, nothing on standard error) or when the keys run out (status 1,
// every key read, "travero: end of input" and no rescue file); either way
// without a fault.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/program.h"
#include "datafile/survey_format.h"
#include "fuzz_check.h"
#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace {

using travero::fuzzing::check;

// A survey to read: an assigned station, shots from it, a loop back.
std::string surveyFile() {
  using travero::testing::shot;
  using travero::testing::station;
  travero::ProgramState state = travero::testing::surveyOf({
      station("A1", 100, 200, "start"),
      shot("A2", "A1", 45.5f, 123.45f, "c45.5 t123.45", "by the oak"),
      shot("A3", "A2", 170, 80.25f),
      shot("A1", "A3", 300, 97),
  });
  state.stationPrefix = "A";
  return travero::surveyFileText(state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::testing::TestPlatform platform(std::string(reinterpret_cast<const char*>(data), size));
  static const std::string kSurvey = surveyFile();
  platform.drives.files["A:"]["SURVEY.TRV"] = kSurvey;
  platform.drives.files["B:"];
  platform.drives.files["C:"]["OLD.TRV"] = kSurvey;
  platform.drives.writeProtected.insert("C:");
  std::ostringstream errors;
  const int status = travero::runProgram(platform.platform, errors);
  // Q, or the end of the keys: a script that ends is no hang-up, so no
  // rescue file is written.
  if (status == 0) {
    check(errors.str().empty(), "a run ended by Q", "said on standard error: " + errors.str());
  } else {
    check(status == 1, "a run ended by its keys", "has the exit status " + std::to_string(status));
    check(platform.keyboard.exhausted(), "a run that ended early", "left keys unread");
    check(errors.str() == "travero: end of input\n", "the end of the keys",
          "said on standard error: " + errors.str());
  }
  platform.transcript();
  return 0;
}
