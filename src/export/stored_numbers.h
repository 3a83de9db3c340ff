// SPDX-License-Identifier: GPL-2.0-or-later
// The coordinates a survey file stores, checked against the text they were
// read from. The program's reading rules give 0 for a text that is no
// number ("NaN", "Inf") and the largest single-precision value for one
// beyond it (1E+39): harmless in the program, which shows what it read,
// but an export would pass a made-up coordinate on as the survey's. So a
// stored north, east or delta whose line holds such a text is an error
// that names the line and the station.
//
// The line is found where the program writes it, one value a line; a
// record whose name and FROM lines are not where that puts them (a file
// laid out by hand) is checked by its values alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/station_record.h"
#include "platform/status.h"

namespace travero {

// The check made as the file is read: the file's bytes go to text() in
// order, and each record the reading gives to record() in order, however
// the two interleave. It keeps only the lines of the records still to be
// looked at (a record waits only where a coordinate is 0 or the largest
// value and its lines are not all read yet), never the whole file.
class StoredNumberCheck {
 public:
  void text(std::string_view bytes);
  void record(const StationRow& r);
  // Once every byte and record is in: ok, or the failure for the first
  // such coordinate of the records.
  Status result();
  // The line ends seen in the text so far.
  size_t lineEnds() const { return lineEnds_; }

 private:
  // A record whose coordinates need their lines, kept until they are read.
  struct Waiting {
    size_t index;  // of the record
    std::string name;
    std::string fromName;
    float values[4];  // delta north, delta east, north, east
  };
  // A piece of the text as it came: where it starts in kept_ and how many
  // line ends came before it.
  struct Piece {
    size_t offset;
    size_t lineEndsBefore;
  };

  void look(const Waiting& w);
  std::optional<size_t> lineStart(size_t line);
  void dropUnneeded();

  size_t lineEnds_ = 0;
  size_t records_ = 0;
  std::vector<Waiting> waiting_;  // in record order; waitingFrom_ is the first still waiting
  size_t waitingFrom_ = 0;
  // The text from the start of pieces_.front() on.
  std::string kept_;
  std::vector<Piece> pieces_;
  // The start of the line last found, to look for the next from there.
  size_t cursorLine_ = 0;
  std::optional<size_t> cursorOffset_;
  std::optional<Status> fault_;
};

}  // namespace travero
