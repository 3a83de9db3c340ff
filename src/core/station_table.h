// The station table: rows 0 .. capacity, one per station in entry order.
// Rows 0 .. count-1 are in use; rows beyond may hold leftovers that no
// lookup, listing, file or plot ever sees.
//
// Names are kept in an index (name -> lowest row in use) so that a lookup
// costs no linear search; every change goes through the table so that the
// index stays true.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace travero {

// The highest row a table may have: stationCount must stay a 16-bit count.
inline constexpr int kMaxCapacity = 32766;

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

class StationTable {
 public:
  // Rows 0 .. capacity; capacity must be at least 0.
  explicit StationTable(int capacity = 100);

  int capacity() const { return capacity_; }
  int count() const { return count_; }
  int rowCount() const { return capacity_ + 1; }
  // True when every row is in use: nothing more may be appended or inserted.
  bool full() const { return count_ > capacity_; }

  // Any row 0 .. capacity, in use or not.
  const StationRecord& row(int index) const { return rows_[static_cast<size_t>(index)]; }
  // Changes a row through `change`; the name index follows a changed name.
  template <typename Change>
  void update(int index, Change change) {
    StationRecord& r = rows_[static_cast<size_t>(index)];
    std::string before = r.name;
    change(r);
    if (index < count_ && r.name != before) renamed(index, before);
  }
  // Puts a whole record into a row.
  void setRow(int index, StationRecord record);

  // Takes row `count` into use (it was filled beforehand). Needs !full().
  void commitNext();
  // Appends a record as the next row in use. Needs !full().
  void append(StationRecord record);
  // Shifts rows index .. count-1 up by one and puts `record` at index,
  // which comes into use. Needs !full().
  void insert(int index, StationRecord record);
  // Removes row index (in use), shifting the rows above it down.
  void erase(int index);
  // Empties the table: count 0; the rows keep their data.
  void clear();

  // The lowest row in use named exactly `name`, or -1.
  int find(const std::string& name) const;

  // Bytes the texts of all rows hold, unused string capacity included.
  size_t textBytes() const;
  // Releases text storage: the texts of rows past those in use, and unused
  // capacity of the rest.
  void compact();

 private:
  void renamed(int index, const std::string& before);
  void rebuildIndex();

  int capacity_;
  int count_ = 0;
  std::vector<StationRecord> rows_;
  std::unordered_map<std::string, int> lowestRow_;
};

}  // namespace travero
