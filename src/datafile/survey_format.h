// The survey data file: text, one value per line, CR LF line ends. A header
// of 13 lines (title, prefix, settings, the identification line) and then a
// record of 13 lines for each row in use. Numbers are in number text.
//
// Texts. originalInput and remark are whole lines, written as held. A name,
// fromName or prefix is a text item, which the reader takes apart (blanks
// before it skipped; a leading double quote runs to the next one, the rest
// of the line skipped; otherwise to the next comma or line end, trailing
// blanks dropped). Each is written in the first of these forms that reads
// back unchanged, so that every text the program can hold (any bytes but a
// line end) comes back as it was and keeps the rest of the file in step:
//
//   plain    the text as held: it has no comma, no blank (space or tab) at
//            either end and no double quote in front;      A1
//   quoted   "text", for a text without a double quote;    " job, north "
//   escaped  "text"% with each % of the text written %25 and each double
//            quote %22; the % after the closing quote marks the form.
//                                                           "p%22qx,y"%
//
// A file whose texts need neither quotes nor escapes is written exactly as
// the format always was. Older files never hold the escaped form: their
// writers put nothing after a closing quote, so every text they wrote that
// read back reads back the same now. A reader that knows no escapes still
// reads an escaped text in step, with %22 where the quotes were.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "core/station_table.h"
#include "platform/drives.h"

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
void applyHeader(SurveyHeader header, ProgramState& state);

// A text as a text item, in the form above.
std::string fileTextItem(std::string_view text);
void appendTextItem(std::string_view text, std::string& out);

// Header line 1 with its line end.
std::string fileTitleLine();
// Header lines 2 to 13.
std::string headerBody(const SurveyHeader& header);
// The 13 lines of one record.
void appendRecord(const StationRecord& record, std::string& out);
// Header lines 2 to 13 and the records of every row in use, through
// `writer` in pieces of kWritePiece bytes or so: a few large writes, and
// never the whole file in memory.
inline constexpr size_t kWritePiece = size_t{256} * 1024;
Status writeSurveyBody(const ProgramState& state, FileWriter& writer);
// The whole file, saved as `file` on `drive` through a temporary file (see
// Drives::create): the title line, then `titled` is called (W shows the
// title there), then the body. A file of that name there by the end is
// replaced only when `mayReplace`, asked then, says so (without one,
// always); otherwise it stays, and the status is kFileExists. No memory for
// it is a failure like any other, and an unfinished save leaves nothing
// behind.
Status saveSurveyFile(const ProgramState& state, Drives& drives, const std::string& drive,
                      const std::string& file, const std::function<void()>& titled = {},
                      const std::function<bool()>& mayReplace = {});
// Header lines 2 to 13 and the records of every row in use, as one text.
std::string surveyFileBody(const ProgramState& state);
// The whole file.
std::string surveyFileText(const ProgramState& state);

// What a file held, every record kept (see readSurvey in survey_reader.h
// for reading without holding the records). A header that ended early
// leaves headerComplete false and no records; a record that ended early is
// dropped and noted.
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
