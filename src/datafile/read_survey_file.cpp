#include "datafile/read_survey_file.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "datafile/disk_reports.h"
#include "datafile/file_name.h"
#include "datafile/state_file.h"
#include "survey_file/survey_reader.h"

namespace travero {

namespace {

std::string stations(long count) {
  return wholeNumberText(count) + (count == 1 ? "station" : "stations");
}

// Each record is read into the next free row of the batch.
class IntoBatch : public RecordSink {
 public:
  explicit IntoBatch(StationTable::Batch& batch) : batch_(batch) {}
  StationRecord& start() override { return batch_.start(); }
  void finish() override { batch_.finish(); }
  void drop() override { batch_.drop(); }

 private:
  StationTable::Batch& batch_;
};

}  // namespace

Status loadSurvey(ByteSource& source, ProgramState& state, Console& console) {
  SurveyReading reading;
  try {
    // The rows come into use together once the whole file has been read.
    StationTable::Batch batch(state.stations);
    IntoBatch records(batch);
    reading = readSurvey(source, batch.room(), records);
    if (!reading.status.ok()) return reading.status;
    if (!reading.headerComplete) {
      console.printLine("Read" + stations(0) +
                        "; the file ended inside its header, so I took nothing.");
      return {};
    }
    SurveyHeader header = std::move(reading.header);
    batch.commit();
    applyHeader(std::move(header), state);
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
      if (!loaded.ok()) cannotRead(loaded);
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
