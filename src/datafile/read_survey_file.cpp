// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/read_survey_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "datafile/disk_reports.h"
#include "datafile/file_name.h"
#include "datafile/state_file.h"
#include "platform/signals.h"
#include "survey_file/survey_reader.h"

namespace travero {

namespace {

std::string stations(long count) {
  // No blank is added here or in the messages below, so any spacing around the number has to come
  // from wholeNumberText.
  return wholeNumberText(count) + (count == 1 ? "station" : "stations");
}

// Each record goes into the next free row of the batch.
class IntoBatch : public RecordSink {
 public:
  explicit IntoBatch(StationTable::Batch& batch) : batch_(batch) {}
  void take(const StationRow& record) override { batch_.add(record); }

 private:
  StationTable::Batch& batch_;
};

// The LF bytes of [from, to). With SSE2, 64 bytes at a time: each byte of
// `lanes` counts the LFs at its place (63 rounds at most, four a round, so
// that no count overflows its byte), and the sixteen counts are then summed
// at once.
long lineFeedsIn(const char* from, const char* to) {
  long count = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  auto lineFeeds = [lf](const char* p) {  // -1 in each byte that is an LF
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf);
  };
  while (to - from >= 64) {
    __m128i lanes = _mm_setzero_si128();
    for (int rounds = 0; rounds < 63 && to - from >= 64; ++rounds, from += 64) {
      const __m128i pair = _mm_add_epi8(lineFeeds(from), lineFeeds(from + 16));
      const __m128i other = _mm_add_epi8(lineFeeds(from + 32), lineFeeds(from + 48));
      lanes = _mm_sub_epi8(lanes, _mm_add_epi8(pair, other));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());  // two halves' sums
    count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  for (; from != to; ++from) count += *from == '\n' ? 1 : 0;
  return count;
}

// The lines of the header, which a file must hold whole to be a survey.
constexpr long kHeaderLines = 13;

// The file's bytes as R reads them. A line longer than kLongestFileLine
// (CR LF not counted) fails the reading where it passes the limit, so that
// no line longer is ever held and the record it is in is dropped; so does a
// stop signal, at the next piece, so that R gives up at once.
class GuardedSource : public ByteSource {
 public:
  explicit GuardedSource(ByteSource& file) : file_(file) {}

  Status read(char* into, size_t room, size_t& got) override {
    got = 0;
    if (longLine_ != 0 || stopSignal() != 0) return {StatusKind::kFailed, {}};
    Status read = file_.read(into, room, got);
    if (!read.ok()) return read;
    constexpr size_t kLimit = kLongestFileLine;
    if (run_ + got <= kLimit) {
      // No line can pass the limit in this piece (every piece of a survey
      // of short lines): its lines are only counted, in one pass, not one
      // search a line.
      const char* const end = into + got;
      const char* const last = static_cast<const char*>(memrchr(into, '\n', got));
      line_ += lineFeedsIn(into, end);
      run_ = last != nullptr ? static_cast<size_t>(end - last - 1) : run_ + got;
      return {};
    }
    for (size_t i = 0; i < got;) {
      const char* lineEnd = static_cast<const char*>(std::memchr(into + i, '\n', got - i));
      const size_t end = lineEnd != nullptr ? static_cast<size_t>(lineEnd - into) : got;
      const size_t length = run_ + (end - i);
      if (length > kLimit) {
        // One byte more may only be the CR of a CR LF (one left at the end
        // of the last piece was looked at then).
        const bool crAtLimit = run_ > kLimit || into[i + (kLimit - run_)] == '\r';
        if (!crAtLimit || length > kLimit + 1) {
          // The bytes before the first one too many still count; the
          // reading fails at the next piece, or now when there are none.
          got = i + (crAtLimit ? kLimit + 1 : kLimit) - run_;
          longLine_ = line_;
          return got > 0 ? Status{} : Status{StatusKind::kFailed, {}};
        }
      }
      if (lineEnd == nullptr) {
        run_ = length;
        break;
      }
      run_ = 0;
      ++line_;
      i = end + 1;
    }
    return {};
  }

  // The number of the line that was too long, 0 when none was.
  long longLine() const { return longLine_; }

 private:
  ByteSource& file_;
  size_t run_ = 0;  // bytes of the line so far
  long line_ = 1;
  long longLine_ = 0;
};

}  // namespace

Status loadSurvey(ByteSource& file, ProgramState& state, Console& console) {
  GuardedSource source(file);
  SurveyReading reading;
  try {
    // The rows come into use together once the whole file has been read.
    StationTable::Batch batch(state.stations);
    IntoBatch records(batch);
    reading = readSurvey(source, batch.room(), records);
    const long longLine = source.longLine();
    if (!reading.status.ok() && longLine == 0) return reading.status;
    if (!reading.headerComplete || (longLine != 0 && longLine <= kHeaderLines)) {
      console.printLine("Read" + stations(0) +
                        (longLine != 0 ? "; line" + wholeNumberText(longLine) +
                                             "is longer than 1 MiB, so I took nothing."
                                       : "; the file ended inside its header, so I took nothing."));
      return {};
    }
    SurveyHeader header = std::move(reading.header);
    batch.commit();
    applyHeader(std::move(header), state);
    if (longLine != 0) {
      console.printLine("Read" + stations(reading.taken) + "; line" + wholeNumberText(longLine) +
                        "is longer than 1 MiB, so I read no further.");
      return {};
    }
  } catch (const std::bad_alloc&) {
    return memoryFailure();
  }
  long read = reading.taken;
  long left = reading.leftOut;
  if (left > 0 && reading.endedInsideRecord) {
    console.printLine("Read" + stations(read) + ";" + wholeNumberText(left) +
                      "more did not fit; the file ended inside a record.");
  } else if (left > 0) {
    console.printLine("Read" + stations(read) + ";" + wholeNumberText(left) +
                      "more did not fit in the table.");
  } else if (reading.endedInsideRecord) {
    console.printLine("Read" + stations(read) +
                      "; the file ended inside a record, which I dropped.");
  }
  return {};
}

Status loadSurvey(std::string_view text, ProgramState& state, Console& console) {
  MemorySource source(text);
  return loadSurvey(source, state, console);
}

void readSurveyFile(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  for (;;) {
    printFileDefaults(state, console);
    const std::string typed = promptText(console, "Read which file", PromptMark::kWithQuestionMark);
    if (typed.empty()) {
      printFileListing(console, platform.drives, state.dataDrive, "");
      pauseForKey(console);
      return;
    }
    const DataFileName file = dataFileNamed(state, typed);
    // A file that was there but could not be read, opened or loaded.
    auto cannotRead = [&](const Status& failure) {
      console.printLine("Now what?");
      reportDiskFailure(console, "read", file.full(), failure);
    };
    std::unique_ptr<ByteSource> reader;
    Status result;
    try {
      result = platform.drives.openFile(file.drive, file.file, reader);
    } catch (const std::bad_alloc&) {
      result = memoryFailure();
    }
    if (result.ok()) {
      Status loaded = loadSurvey(*reader, state, console);
      // A stop signal ends the reading and the run: nothing to say to it.
      if (!loaded.ok() && stopSignal() == 0) cannotRead(loaded);
      return;
    }
    switch (result.kind()) {
      case StatusKind::kFileNotFound:
      case StatusKind::kBadName:
        console.printLine("AIN'T NO " + file.full() + " HERE!");
        printFileListing(console, platform.drives, state.dataDrive, "*" + state.dataExtension);
        pauseForKey(console);
        break;
      case StatusKind::kDriveNotReady:
        console.printLine("Youse ain't got no " + state.dataDrive + " drive nowheres");
        pauseForKey(console);
        break;
      default:
        cannotRead(result);
        return;
    }
  }
}

}  // namespace travero
