// SPDX-License-Identifier: GPL-2.0-or-later
// The report given when the graphics screen cannot be opened.
#pragma once

#include "platform/console.h"

namespace travero {

// Where the graphics screen failed to open, as the report numbers it.
enum class GraphicsSite : int {
  kMap = 100,          // the graphics map
  kCalibration = 200,  // the aspect calibration
};

// "I can't plot on your computer. I only know CGA.", then
// "Error " code " in line " site, then the pause.
void reportGraphicsFailure(Console& console, int errorCode, GraphicsSite site);

}  // namespace travero
