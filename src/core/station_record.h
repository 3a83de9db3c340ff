// SPDX-License-Identifier: GPL-2.0-or-later
// One row of the station table: the shot that made a station, its reduction
// and its coordinates, in the order of the survey data file. A row has three
// forms: StationRecord, a value of its own (as shot entry, a file or a field
// book builds one); StationRow, a row as the table shows it, its texts seen
// where the table keeps them; and StoredRow, as the table keeps it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text_store.h"
#include "platform/large_pages.h"

namespace travero {

struct StationRecord {
  std::string name;
  std::string fromName;
  float compass = 0;
  float tape = 0;
  float clino = 0;
  std::string originalInput;
  float deltaNorth = 0;
  float deltaEast = 0;
  float north = 0;
  float east = 0;
  std::string remark;
};

// Records of their own, a survey's worth (as the exporter holds a file's):
// megabytes for the largest (see large_pages.h).
using StationRows = std::vector<StationRecord, LargePageAllocator<StationRecord>>;

// A row as the table shows it. Its texts are views of the table's text
// store, valid until the table's texts next change (any change but of the
// numbers alone): copy what must outlive that (recordOf).
struct StationRow {
  std::string_view name;
  std::string_view fromName;
  float compass = 0;
  float tape = 0;
  float clino = 0;
  std::string_view originalInput;
  float deltaNorth = 0;
  float deltaEast = 0;
  float north = 0;
  float east = 0;
  std::string_view remark;
};

// A record's texts seen as a row; valid while the record lives unchanged.
StationRow rowOf(const StationRecord& record);
// A row's texts copied into a record of its own.
StationRecord recordOf(const StationRow& row);

// How the table keeps a row: its numbers, and its texts as places in the
// table's text store.
struct StoredRow {
  TextRef name;
  TextRef fromName;
  float compass = 0;
  float tape = 0;
  float clino = 0;
  TextRef originalInput;
  float deltaNorth = 0;
  float deltaEast = 0;
  float north = 0;
  float east = 0;
  TextRef remark;
};

// The rows of a station table, in large pages as StationRows.
using StoredRows = std::vector<StoredRow, LargePageAllocator<StoredRow>>;

}  // namespace travero
