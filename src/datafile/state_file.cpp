#include "datafile/state_file.h"

#include <utility>

namespace travero {

SurveyHeader headerOf(const ProgramState& state) {
  const InstrumentSettings& s = state.settings;
  return SurveyHeader{state.stationPrefix, s.declination, s.backsightInUse,   s.reservedSetting1,
                      s.tapeFactor,        s.clinoMode,   s.reservedSetting2, s.offsetsInUse};
}

void applyHeader(SurveyHeader header, ProgramState& state) {
  InstrumentSettings& s = state.settings;
  state.stationPrefix = std::move(header.stationPrefix);
  s.declination = header.declination;
  s.backsightInUse = header.backsightInUse;
  s.reservedSetting1 = header.reservedSetting1;
  s.tapeFactor = header.tapeFactor;
  s.clinoMode = header.clinoMode;
  s.reservedSetting2 = header.reservedSetting2;
  s.offsetsInUse = header.offsetsInUse;
}

Status saveSurveyFile(const ProgramState& state, Drives& drives, const std::string& drive,
                      const std::string& file, const std::function<void()>& titled) {
  return saveSurveyFile(headerOf(state), state.stations, drives, drive, file, titled);
}

std::string surveyFileText(const ProgramState& state) {
  return surveyFileText(headerOf(state), state.stations);
}

}  // namespace travero
