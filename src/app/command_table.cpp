// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/command_table.h"

#include <algorithm>

#include "app/menu_notices.h"
#include "app/throw_out.h"
#include "closure/loop_closure.h"
#include "datafile/read_survey_file.h"
#include "datafile/save_dialogue.h"
#include "maps/aspect_calibration.h"
#include "maps/graphics_map.h"
#include "maps/star_map.h"
#include "review/coordinate_listing.h"
#include "review/data_command.h"
#include "review/reassign_station.h"
#include "survey/assign_coordinates.h"
#include "survey/instrument_definitions.h"
#include "survey/shot_entry.h"

namespace travero {

namespace {

// One key a line, so that adding one touches one line.
// clang-format off
constexpr MenuCommand kCommands[] = {
    {"A", "A = Assign coordinates", assignCoordinates},
    {"B", "B = Reassign coordinates", reassignStation},
    {"C", "C = Close this loop", closeLoop},
    {"D", "D = Display duh data", displayData},
    {"E", "E = Eliminate intermediate stations", eliminateNotice},
    {"H", "H = Help!", helpNotice},
    {"I", "I = Instrument definitions", instrumentDefinitions},
    {"K", "K = Kalibrate the map", calibrateAspect},
    {"L", "L = List the coordinates", listCoordinates},
    {"M", "M = Map screen mode 2 (CGA)", graphicsMap},
    {"*", "* = Map screen mode 0 (80*25)", starMap},
    {"O", "O = Offsets", offsetsNotice},
    {"P", "P = Precision", precisionNotice},
    {"Q", "Q = Quit", quit, AfterCommand::kEndRun},
    {"R", "R = Read file from disk", readSurveyFile},
    {"S", "S = Shoot a station", shootStations},
    {"T", "T = Throw out this data", throwOut},
    {"W", "W = Write file to disk", writeFileCommand},
    {"X", "X = Segments", segmentsNotice},
    {"?", nullptr, helpNotice},
};
// clang-format on

}  // namespace

// The span refers to the constant array itself, which lasts as long as the program, so callers may
// keep the span or pointers to its rows.
std::span<const MenuCommand> menuCommands() {
  return kCommands;
}

// Compares the whole text, case included: "A" finds its row, while "a", an empty key or a longer
// one finds none. The caller must therefore pass the key in upper case. The search runs from the
// top, so if two rows had the same key the first would win.
const MenuCommand* commandFor(const std::string& key) {
  const auto found =
      std::ranges::find_if(kCommands, [&](const MenuCommand& c) { return key == c.key; });
  // The iterator of a plain array is a pointer, so `found` can be returned as it is; the end
  // pointer is no row and must become nullptr.
  return found == std::end(kCommands) ? nullptr : found;
}

}  // namespace travero
