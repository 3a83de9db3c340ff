// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/aspect_calibration.h"

#include <cmath>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "maps/graphics_failure.h"
#include "maps/printer_dump.h"

namespace travero {

// Draws a square under the current aspect, has the user measure it, and multiplies the aspect by
// width over height. The square shrinks on one axis only: at 0.5 its bottom edge moves from 199 to
// 99.5, at 2 its sides move from 120 and 518 to 60 and 259. A larger aspect therefore makes the
// figure taller for its width on either side of 1, which is why one multiplication corrects both
// cases.
void drawTestSquare(GraphicsScreen& graphics, float a) {
  float left = 120, right = 518, middle = 318;
  float bottom = 199, centre = 99;
  if (a <= 1) {
    bottom = 199 * a;
    centre = 99 * a;
  } else {
    const float r = 1 / a;
    left = 120 * r;
    right = 518 * r;
    middle = 318 * r;
  }
  graphics.line(left, 0, right, 0);
  graphics.line(right, 0, right, bottom);
  graphics.line(right, bottom, left, bottom);
  graphics.line(left, bottom, left, 0);
  graphics.line(middle, 0, middle, bottom);
  graphics.line(left, centre, right, centre);
}

namespace {

bool isPositiveNumber(float value) {
  return std::isfinite(value) && value > 0;
}

// The product is tested as well as the ratio, since two ordinary positive floats can still
// multiply to infinity or to zero.
bool givesAnAspect(float aspect, float ratio) {
  return isPositiveNumber(ratio) && isPositiveNumber(aspect * ratio);
}

}  // namespace

void calibrateAspect(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  GraphicsScreen& graphics = platform.graphics;
  for (;;) {
    console.clear();
    console.printLine("Let's see if I can plot a map on your screen and printer.");
    console.printLine("I'll plot a square. You measure the horizontal and vertical size.");
    console.printLine("Then I'll adjust the square to make it squarer.");
    console.printLine("You may report in either millimeters or inches and twentieths.");
    pauseForKey(console);
    console.print("Send it to the printer? N");
    const bool toPrinter = askKey(console) == "Y";
    // A reference, so the correction at the end lands directly in the program state, for the
    // chosen device only.
    float& aspect = toPrinter ? state.PRNX : state.SCRX;
    if (Status opened = graphics.open(); !opened.ok()) {
      reportGraphicsFailure(console, opened.code(), GraphicsSite::kCalibration);
      return;
    }
    drawTestSquare(graphics, aspect);
    // Holds the square on the screen until a key is pressed, as it must be measured before the
    // graphics screen closes.
    console.readKey();
    Status printed;
    if (toPrinter) printed = dumpGraphicsToPrinter(graphics, platform.printer);
    graphics.close();
    reportDumpOutcome(console, printed);

    // A negative width is no measure; 0 keeps its own meaning below.
    float horizontal = 0;
    do {
      horizontal = promptDecimal(
          console, "What was the horizontal distance?  If you don't know, then enter 0.0 ",
          PromptMark::kWithoutQuestionMark);
    } while (horizontal < 0);
    // Zero stands for an unknown width. Any answer but N leaves the aspect as it is; N starts
    // over, including the choice of device.
    if (horizontal == 0) {
      console.print("So you like it the way it is? Y");
      if (askKey(console) != "N") return;
      console.printLine("OK Mush4brains, we'll do it again.");
      pauseForKey(console);
      continue;
    }
    // A height of 0 or less gives no ratio; so does one whose ratio, or the
    // corrected aspect, overflows or vanishes: the aspect must stay a
    // positive number or every later map leaves the screen.
    float ratio = 0;
    for (;;) {
      const float vertical =
          promptDecimal(console, "What was the vertical distance", PromptMark::kWithQuestionMark);
      if (vertical <= 0) continue;
      // Measured 200 wide and 160 high, the ratio is 1.25: an aspect of 0.4 becomes 0.5, and the
      // height grows to 200.
      ratio = horizontal / vertical;
      if (givesAnAspect(aspect, ratio)) break;
    }

    console.print("I can change the screen by ");
    // Only the size of the change is shown, not its direction: ratios of 1.25 and 0.75 both give
    // 25.
    console.print(numberText(std::fabs(ratio - 1) * 100));
    console.printLine("% if you wish.");
    console.print("Your wish is my command. Y");
    if (askKey(console) != "N") aspect = aspect * ratio;
    console.printLine(
        "You may permanently change the screen aspect by changing variable SCRX in the   source "
        "code. The printer aspect is in variable PRNX");
    pauseForKey(console);
    return;
  }
}

}  // namespace travero
