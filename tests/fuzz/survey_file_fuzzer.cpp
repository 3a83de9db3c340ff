// Survey files, W then R. The input's first byte sizes the table (1 to 128
// rows) and says what the rest is:
//  - a file: R must take from it the complete records it holds, in order, as
//    many as fit;
//  - a table: the prefix and the settings, then records, every text any
//    bytes but a line end (a length byte and the bytes) and every number any
//    finite float (four bytes).
// The table is then written with W's file writer and read again into a fresh
// table of the same size: every text and every record must come back the
// same (numbers as the seven digits the file holds), and writing that table
// again must give the same file.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/number_text.h"
#include "datafile/file_name.h"
#include "datafile/read_survey_file.h"
#include "datafile/save_dialogue.h"
#include "datafile/survey_format.h"
#include "fuzz_check.h"
#include "support/test_platform.h"

namespace {

using travero::fuzzing::check;

bool sameNumber(float a, float b) {
  return travero::numberText(a) == travero::numberText(b);
}

// Field by field, so that a failure names the field.
void checkSameRecord(const travero::StationRecord& a, const travero::StationRecord& b,
                     const std::string& what, bool exactNumbers) {
  auto same = [exactNumbers](float x, float y) { return exactNumbers ? x == y : sameNumber(x, y); };
  check(a.name == b.name, what, "name \"" + a.name + "\" became \"" + b.name + "\"");
  check(a.fromName == b.fromName, what,
        "fromName \"" + a.fromName + "\" became \"" + b.fromName + "\"");
  check(a.originalInput == b.originalInput, what,
        "originalInput \"" + a.originalInput + "\" became \"" + b.originalInput + "\"");
  check(a.remark == b.remark, what, "remark \"" + a.remark + "\" became \"" + b.remark + "\"");
  check(same(a.compass, b.compass) && same(a.tape, b.tape) && same(a.clino, b.clino) &&
            same(a.deltaNorth, b.deltaNorth) && same(a.deltaEast, b.deltaEast) &&
            same(a.north, b.north) && same(a.east, b.east),
        what, "the numbers of station \"" + a.name + "\" changed");
}

void checkSameHeader(const travero::ProgramState& a, const travero::ProgramState& b) {
  const travero::SurveyHeader x = travero::headerOf(a);
  const travero::SurveyHeader y = travero::headerOf(b);
  check(x.stationPrefix == y.stationPrefix, "the prefix after W and R",
        "\"" + x.stationPrefix + "\" became \"" + y.stationPrefix + "\"");
  check(sameNumber(x.declination, y.declination) &&
            sameNumber(x.backsightInUse, y.backsightInUse) &&
            sameNumber(x.reservedSetting1, y.reservedSetting1) &&
            sameNumber(x.tapeFactor, y.tapeFactor) && sameNumber(x.clinoMode, y.clinoMode) &&
            sameNumber(x.reservedSetting2, y.reservedSetting2) &&
            sameNumber(x.offsetsInUse, y.offsetsInUse),
        "the settings after W and R");
}

// The table after R of `file` into an empty table with `capacity`.
travero::ProgramState readInto(const std::string& file, int capacity) {
  travero::testing::TestPlatform platform;
  travero::ProgramState state = travero::testing::freshState(capacity);
  travero::loadSurvey(file, state, platform.console);
  check(platform.console.column() == 1, "R's message", "a line was left unfinished");
  return state;
}

// The file W writes of `state`.
std::string written(travero::ProgramState& state) {
  travero::testing::TestPlatform platform;
  const travero::DataFileName name{"A:", "FUZZ.TRV"};
  check(travero::writeSurveyFile(state, platform.platform, name), "W", "the file was not written");
  return platform.drives.files["A:"]["FUZZ.TRV"];
}

// A text the table can hold: anything but a line end.
std::string textFrom(travero::fuzzing::InputBytes& input) {
  std::string text;
  for (int n = input.byte() % 64; n > 0 && !input.atEnd(); --n) {
    const char c = static_cast<char>(input.byte());
    if (c != '\n') text += c;
  }
  return text;
}

float numberFrom(travero::fuzzing::InputBytes& input) {
  const float value = input.floatBits();
  return std::isfinite(value) ? value : 0;
}

travero::ProgramState tableFrom(travero::fuzzing::InputBytes& input, int capacity) {
  travero::ProgramState state = travero::testing::freshState(capacity);
  travero::SurveyHeader header;
  header.stationPrefix = textFrom(input);
  for (float* setting :
       {&header.declination, &header.backsightInUse, &header.reservedSetting1, &header.tapeFactor,
        &header.clinoMode, &header.reservedSetting2, &header.offsetsInUse}) {
    *setting = numberFrom(input);
  }
  travero::applyHeader(header, state);
  while (!input.atEnd() && !state.stations.full()) {
    travero::StationRecord r;
    r.name = textFrom(input);
    r.fromName = textFrom(input);
    r.compass = numberFrom(input);
    r.tape = numberFrom(input);
    r.clino = numberFrom(input);
    r.originalInput = textFrom(input);
    r.deltaNorth = numberFrom(input);
    r.deltaEast = numberFrom(input);
    r.north = numberFrom(input);
    r.east = numberFrom(input);
    r.remark = textFrom(input);
    state.stations.append(std::move(r));
  }
  return state;
}

// R of any bytes takes what the file holds, as far as there is room.
travero::ProgramState readOfAnyBytes(travero::fuzzing::InputBytes& input, int capacity) {
  const std::string file = input.rest();
  const travero::ParsedSurvey parsed = travero::parseSurveyFile(file);
  travero::ProgramState first = readInto(file, capacity);
  const size_t fits = static_cast<size_t>(first.stations.rowCount());
  const size_t expected = parsed.headerComplete ? std::min(parsed.records.size(), fits) : 0;
  check(static_cast<size_t>(first.stationCount()) == expected, "R",
        "took " + std::to_string(first.stationCount()) + " records of " +
            std::to_string(parsed.records.size()) + " with room for " + std::to_string(fits));
  for (size_t i = 0; i < expected; ++i) {
    checkSameRecord(parsed.records[i], first.stations.row(static_cast<int>(i)), "R's record", true);
  }
  return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::fuzzing::InputBytes input(data, size);
  const uint8_t choice = input.byte();
  const int capacity = choice & 0x7f;  // rows 0 .. capacity
  travero::ProgramState first =
      (choice & 0x80) != 0 ? tableFrom(input, capacity) : readOfAnyBytes(input, capacity);

  const std::string once = written(first);
  travero::ProgramState second = readInto(once, capacity);
  check(second.stationCount() == first.stationCount(), "the records after W and R",
        std::to_string(first.stationCount()) + " became " + std::to_string(second.stationCount()));
  for (int i = 0; i < first.stationCount(); ++i) {
    checkSameRecord(first.stations.row(i), second.stations.row(i), "a record after W and R", false);
  }
  checkSameHeader(first, second);
  check(written(second) == once, "W of what R read of W's file", "is another file");
  return 0;
}
