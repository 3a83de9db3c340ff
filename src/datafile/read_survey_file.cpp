#include "datafile/read_survey_file.h"

#include <string>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "datafile/disk_reports.h"
#include "datafile/file_name.h"
#include "datafile/survey_format.h"

namespace travero {

namespace {

std::string stations(long count) {
  return wholeNumberText(count) + (count == 1 ? "station" : "stations");
}

}  // namespace

void loadSurvey(std::string_view text, ProgramState& state, Console& console) {
  ParsedSurvey parsed = parseSurveyFile(text);
  if (!parsed.headerComplete) {
    console.printLine("Read" + stations(0) +
                      "; the file ended inside its header, so I took nothing.");
    return;
  }
  applyHeader(parsed.header, state);
  long read = 0;
  long left = 0;
  for (StationRecord& record : parsed.records) {
    if (state.stations.full()) {
      ++left;
      continue;
    }
    state.stations.append(std::move(record));
    ++read;
  }
  if (left > 0 && parsed.endedInsideRecord) {
    console.printLine("Read" + stations(read) + ";" + wholeNumberText(left) +
                      "more did not fit; the file ended inside a record.");
  } else if (left > 0) {
    console.printLine("Read" + stations(read) + ";" + wholeNumberText(left) +
                      "more did not fit in the table.");
  } else if (parsed.endedInsideRecord) {
    console.printLine("Read" + stations(read) +
                      "; the file ended inside a record, which I dropped.");
  }
}

void readSurveyFile(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  for (;;) {
    printFileDefaults(state, console);
    state.keyAnswer = promptText(console, "Read which file", PromptMark::kWithQuestionMark);
    if (state.keyAnswer.empty()) {
      printFileListing(console, platform.drives, state.dataDrive, "");
      pauseForKey(state, console);
      return;
    }
    DataFileName file = splitFileName(state);
    std::string contents;
    Status result = platform.drives.readFile(file.drive, file.file, contents);
    switch (result.kind()) {
      case StatusKind::kOk:
        loadSurvey(contents, state, console);
        return;
      case StatusKind::kFileNotFound:
      case StatusKind::kBadName:
        console.printLine("AIN'T NO " + file.full() + " HERE!");
        printFileListing(console, platform.drives, state.dataDrive, "*" + state.dataExtension);
        pauseForKey(state, console);
        break;
      case StatusKind::kDriveNotReady:
        console.printLine("Youse ain't got no " + state.dataDrive + " drive nowheres");
        pauseForKey(state, console);
        break;
      default:
        console.printLine("Now what?");
        reportDiskFailure(console, "read", file.full(), result);
        return;
    }
  }
}

}  // namespace travero
