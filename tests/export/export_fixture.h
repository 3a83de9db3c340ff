// SPDX-License-Identifier: GPL-2.0-or-later
// Survey files for the exporter's tests, written by the program's own file
// writer, a temporary directory to put them in, and a run of the exporter.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/shot_deltas.h"
#include "core/station_table.h"
#include "export/export_program.h"
#include "support/survey_fixture.h"
#include "support/tool_run.h"
#include "survey_file/survey_format.h"

namespace travero::testing {

// An assigned station as the A command writes it, with its typed text.
inline StationRecord assigned(std::string name, float north, float east, std::string remark = "") {
  StationRecord r = station(std::move(name), north, east, std::move(remark));
  r.originalInput = " c0 t0";
  return r;
}

// A survey as the program writes one after a recalculation, built row by
// row: assigned stations, and shots given by their horizontal deltas (and
// inclination), whose readings are made to fit them and whose coordinates
// are chained in single precision from their FROM station.
class SurveyBuilder {
 public:
  SurveyBuilder& fix(std::string name, float north, float east, std::string remark = "") {
    rows.push_back(assigned(std::move(name), north, east, std::move(remark)));
    return *this;
  }
  SurveyBuilder& leg(std::string name, const std::string& from, float deltaNorth, float deltaEast,
                     float clino = 0, std::string remark = "") {
    StationRecord r;
    r.name = std::move(name);
    r.fromName = from;
    r.deltaNorth = deltaNorth;
    r.deltaEast = deltaEast;
    const double horizontal = std::hypot(deltaNorth, deltaEast);
    double azimuth = std::atan2(deltaEast, deltaNorth) * 180 / std::numbers::pi;
    if (azimuth < 0) azimuth += 360;
    r.compass = static_cast<float>(azimuth);
    r.clino = clino;
    r.tape = static_cast<float>(horizontal / std::cos(clino * std::numbers::pi / 180));
    r.originalInput = " c" + std::to_string(r.compass) + " t" + std::to_string(r.tape);
    for (const StationRecord& earlier : rows) {
      if (earlier.name != from) continue;
      r.north = earlier.north + deltaNorth;
      r.east = earlier.east + deltaEast;
      break;
    }
    r.remark = std::move(remark);
    rows.push_back(std::move(r));
    return *this;
  }
  std::vector<StationRecord> rows;
};

// A shot as the program stores it: its deltas are those its readings give
// under `settings` (a declination of 0 and no correction, unless told).
inline StationRecord reduced(StationRecord r, const InstrumentSettings& settings = {}) {
  const ShotDeltas d = shotDeltas({r.compass, r.tape, r.clino}, settings);
  r.deltaNorth = d.north;
  r.deltaEast = d.east;
  return r;
}

inline std::string surveyText(const std::vector<StationRecord>& records,
                              const SurveyHeader& header = SurveyHeader{"prefix", {}}) {
  std::string text = fileTitleLine() + headerBody(header);
  for (const StationRecord& r : records) appendRecord(r, text);
  return text;
}

// What a run of the exporter in this process gave.
using Outcome = ToolRun;

inline Outcome run(const std::vector<std::string>& arguments) {
  return runTool(runExport, arguments);
}

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes. One that cannot be made, and a
// file that cannot be written in it, end the test program at once, saying
// why: a test must never write where it was not meant to (an empty
// directory name would put its files at the root), nor go on without its
// input.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "travero-export-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) fail("no temporary directory for the test: " + pattern);
    path_ = name.data();
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& contents) const {
    std::ofstream out(file(name), std::ios::binary);
    out << contents;
    out.close();
    if (!out) fail("the test could not write " + file(name));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  [[noreturn]] static void fail(const std::string& why) {
    std::perror(why.c_str());
    std::abort();
  }

  std::string path_;
};

}  // namespace travero::testing
