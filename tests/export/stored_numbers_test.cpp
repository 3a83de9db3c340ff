// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/stored_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "survey_file/survey_reader.h"

namespace travero {
namespace {

// The text's lines, each without its CR LF.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string textOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The check of `text` with the records the program reads from it, the
// text given in pieces of `piece` bytes and the records interleaved with
// them: `recordsPerPiece` after each piece (0: every record before the
// text, as a hand-laid file may have them read ahead of their lines).
std::string checked(const std::string& text, size_t piece, size_t recordsPerPiece) {
  const ParsedSurvey parsed = parseSurveyFile(text);
  StoredNumberCheck check;
  size_t given = 0;
  auto giveRecords = [&](size_t count) {
    for (; count > 0 && given < parsed.records.size(); --count) {
      check.record(rowOf(parsed.records[given++]));
    }
  };
  if (recordsPerPiece == 0) giveRecords(parsed.records.size());
  for (size_t at = 0; at < text.size(); at += piece) {
    check.text(std::string_view(text).substr(at, piece));
    giveRecords(recordsPerPiece);
  }
  giveRecords(parsed.records.size());
  return check.result().message();
}

// S0, S1, ... each 10 feet north of the one before, so that every record's
// delta east is 0 and has its lines looked at.
std::vector<StationRecord> dueNorthChain(int rows) {
  std::vector<StationRecord> records = {testing::assigned("S0", 0, 0)};
  std::string from = "S0";
  for (int i = 1; i < rows; ++i) {
    std::string name = "S";  // built by appends: g++ 12 misreads "S" + text at -O3
    name += std::to_string(i);
    records.push_back(testing::shot(name, from, 0, 10, 0, 10.0f * static_cast<float>(i), 0));
    from = name;
  }
  return records;
}

struct Case {
  const char* what;
  size_t line;  // 1-based; 0: none
  std::string text;
  std::string message;
};

// However the bytes and the records come, in whatever pieces, the check
// gives what it gives for the text whole with the records after it: the
// lines it keeps are those of the records still to be looked at.
TEST(StoredNumberCheck, PiecesAndRecordsInAnyOrderGiveTheSameFault) {
  const std::vector<std::string> lines = linesOf(testing::surveyText(dueNorthChain(400)));
  // Record 301 (S300) is lines 13 + 300 x 13 + 1 = 3914 to 3926.
  const Case cases[] = {
      {"a good file", 0, "", ""},
      {"no number far in", 3922, "NaN",
       "line 3922: the north of station S300 (record 301) reads 'NaN', which is no number"},
      {"beyond single precision in a 0", 3921, "1E+39",
       "line 3921: the delta east of station S300 (record 301) reads '1E+39', which is beyond "
       "single precision"},
      {"the first record", 22, "Inf",
       "line 22: the north of station S0 (record 1) reads 'Inf', which is no number"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> changed = lines;
    if (c.line > 0) changed[c.line - 1] = c.text;
    const std::string text = textOf(changed);
    EXPECT_EQ(checked(text, text.size(), 0), c.message) << c.what;
    for (size_t piece : {size_t{1}, size_t{13}, size_t{4096}}) {
      for (size_t perPiece : {size_t{0}, size_t{1}, size_t{50}}) {
        EXPECT_EQ(checked(text, piece, perPiece), c.message)
            << c.what << ", pieces of " << piece << ", " << perPiece << " records a piece";
      }
    }
  }
}

// Records whose lines are not where the program writes them: a line fewer
// (two values on one), a line more, or a text that ends inside them. The
// lines looked at are those where the program would have written the
// record, found the same in pieces.
TEST(StoredNumberCheck, RecordsLaidOutByHandAreFoundTheSameInPieces) {
  const std::vector<std::string> lines = linesOf(testing::surveyText(dueNorthChain(40)));
  constexpr std::ptrdiff_t kRecord4 = 13 + 3 * 13;  // its first line, from 0
  std::vector<std::string> fewer = lines;           // its compass and tape on one line
  fewer[kRecord4 + 2] += " " + fewer[kRecord4 + 3];
  fewer.erase(fewer.begin() + kRecord4 + 3);
  std::vector<std::string> more = lines;  // an empty line in it
  more.insert(more.begin() + kRecord4 + 2, "");
  std::vector<std::string> cut = lines;  // the last record's last lines gone
  cut.resize(cut.size() - 3);
  size_t faults = 0;
  for (const std::vector<std::string>* layout : {&fewer, &more, &cut}) {
    for (size_t bad = size_t{13} + size_t{20} * 13 + 8; bad < layout->size();
         bad += size_t{13} * 6) {
      std::vector<std::string> changed = *layout;
      changed[bad] = "NaN";
      const std::string text = textOf(changed);
      const std::string whole = checked(text, text.size(), 0);
      if (!whole.empty()) ++faults;
      for (size_t piece : {size_t{1}, size_t{100}}) {
        for (size_t perPiece : {size_t{0}, size_t{1}, size_t{3}}) {
          EXPECT_EQ(checked(text, piece, perPiece), whole) << "line " << bad + 1;
        }
      }
    }
  }
  EXPECT_GT(faults, 0u);  // some of the lines looked at are where a NaN stands
}

}  // namespace
}  // namespace travero
