// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/state_file.h"

#include <utility>

namespace travero {

// Converts between ProgramState and the header of a survey file, and passes the state's header and
// stations to the overloads that do the saving and formatting.
SurveyHeader headerOf(const ProgramState& state) {
  return SurveyHeader{state.stationPrefix, static_cast<const FileSettings&>(state.settings)};
}

void applyHeader(SurveyHeader header, ProgramState& state) {
  state.stationPrefix = std::move(header.stationPrefix);
  // The cast limits the assignment to the FileSettings part; settings held outside it keep their
  // values.
  static_cast<FileSettings&>(state.settings) = header.settings;
}

Status saveSurveyFile(const ProgramState& state, Drives& drives, const std::string& drive,
                      const std::string& file, const std::function<void()>& titled,
                      const std::function<bool()>& mayReplace) {
  return saveSurveyFile(headerOf(state), state.stations, drives, drive, file, titled, mayReplace);
}

std::string surveyFileText(const ProgramState& state) {
  return surveyFileText(headerOf(state), state.stations);
}

}  // namespace travero
