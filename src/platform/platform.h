// SPDX-License-Identifier: GPL-2.0-or-later
// The platform a command works with: the text console, the printer, the
// graphics screen and the drives.
// Created by main (the real devices) or by a test (devices in memory).
#pragma once

#include "platform/console.h"
#include "platform/drives.h"
#include "platform/graphics_screen.h"
#include "platform/printer.h"

namespace travero {

struct Platform {
  Console& console;
  Printer& printer;
  GraphicsScreen& graphics;
  Drives& drives;
};

}  // namespace travero
