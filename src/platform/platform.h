// The platform a command works with: the text console, the printer and the
// graphics screen.
// Created by main (the real devices) or by a test (devices in memory).
#pragma once

#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "platform/printer.h"

namespace travero {

struct Platform {
  Console& console;
  Printer& printer;
  GraphicsScreen& graphics;
};

}  // namespace travero
