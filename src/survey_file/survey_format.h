// SPDX-License-Identifier: GPL-2.0-or-later
// The survey data file: text, one value per line, CR LF line ends. A header
// of 13 lines (title, prefix, settings, the identification line) and then a
// record of 13 lines for each row in use. Numbers are in number text.
//
// Names, FROM names and the prefix are text items (text_item.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/instrument_settings.h"
#include "core/station_record.h"
#include "core/station_table.h"
#include "platform/drives.h"
#include "platform/status.h"
#include "survey_file/text_item.h"

namespace travero {

inline constexpr std::string_view kFileTitle = "Data for TRAVERO";
// What the first line of every survey file begins with, whatever wrote it,
// and the extension the program gives its files.
inline constexpr std::string_view kTitleStart = "Data for ";
inline constexpr std::string_view kSurveyExtension = ".TRV";
inline constexpr std::string_view kIdentificationLine =
    "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md";

// A file's header: the prefix and the settings it carries.
struct SurveyHeader {
  std::string stationPrefix;
  FileSettings settings;
};

// Header line 1 with its line end.
std::string fileTitleLine();
// Header lines 2 to 13.
std::string headerBody(const SurveyHeader& header);
// The 13 lines of one record, from a table's row or from a record of its own.
void appendRecord(const StationRow& row, std::string& out);
void appendRecord(const StationRecord& record, std::string& out);
// Header lines 2 to 13 and the records of the table's rows in use, through
// `writer` in pieces of kWritePiece bytes or so: a few large writes, and
// never the whole file in memory.
inline constexpr size_t kWritePiece = size_t{256} * 1024;
Status writeSurveyBody(const SurveyHeader& header, const StationTable& table, FileWriter& writer);
// The whole file, saved as `file` on `drive` through a temporary file (see
// Drives::create): the title line, then `titled` is called (W shows the
// title there), then the body. A file of that name there by the end is
// replaced only when `mayReplace`, asked then, says so (without one,
// always); otherwise it stays, and the status is kFileExists. No memory for
// it is a failure like any other, and an unfinished save leaves nothing
// behind.
Status saveSurveyFile(const SurveyHeader& header, const StationTable& table, Drives& drives,
                      const std::string& drive, const std::string& file,
                      const std::function<void()>& titled = {},
                      const std::function<bool()>& mayReplace = {});
// The whole file, as one text.
std::string surveyFileText(const SurveyHeader& header, const StationTable& table);

}  // namespace travero
