// The survey data file: text, one value per line, CR LF line ends. A header
// of 13 lines (title, prefix, settings, the identification line) and then a
// record of 13 lines for each row in use. Numbers are in number text.
//
// A name, fromName or prefix that holds a comma or begins or ends with a
// blank is written between double quotes, so that it reads back unchanged
// and keeps the rest of the file in step; every other text is written as
// held.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "core/station_table.h"

namespace travero {

inline constexpr std::string_view kFileTitle = "Data for TRAVERO";
inline constexpr std::string_view kIdentificationLine =
    "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md";

// The settings a file's header carries, in the header's order.
struct SurveyHeader {
  std::string stationPrefix;
  float declination = 0;
  float backsightInUse = 0;
  float reservedSetting1 = 0;
  float tapeFactor = 1;
  float clinoMode = 0;
  float reservedSetting2 = 0;
  float offsetsInUse = 0;
};

SurveyHeader headerOf(const ProgramState& state);
// Takes the header's prefix and settings over; nothing else changes.
void applyHeader(const SurveyHeader& header, ProgramState& state);

// A text as a text item: quoted when it could not read back otherwise.
std::string fileTextItem(const std::string& text);

// Header line 1 with its line end.
std::string fileTitleLine();
// Header lines 2 to 13.
std::string headerBody(const SurveyHeader& header);
// The 13 lines of one record.
void appendRecord(const StationRecord& record, std::string& out);
// Header lines 2 to 13 and the records of every row in use.
std::string surveyFileBody(const ProgramState& state);
// The whole file.
std::string surveyFileText(const ProgramState& state);

// What a file held. A header that ended early leaves headerComplete false
// and no records; a record that ended early is dropped and noted.
struct ParsedSurvey {
  bool headerComplete = false;
  SurveyHeader header;
  std::vector<StationRecord> records;
  bool endedInsideRecord = false;
};

// Reads a file's text by the value rules of the format; never reads past
// its end. LF-only line ends read the same as CR LF ones.
ParsedSurvey parseSurveyFile(std::string_view text);

}  // namespace travero
