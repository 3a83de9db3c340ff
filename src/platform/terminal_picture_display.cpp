// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_picture_display.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/ascii.h"
#include "platform/descriptor_writes.h"
#include "platform/sixel_image.h"
#include "platform/terminal_session.h"
#include "platform/text_screen.h"

namespace travero {

namespace {

// The text area when the terminal tells no cell size.
constexpr int kDefaultAreaWidth = 640;
constexpr int kDefaultAreaHeight = 480;

winsize windowOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) size = winsize{};
  return size;
}

// The cell size that the window's pixels make, when it tells them.
CellSize cellOf(const winsize& size) {
  if (size.ws_col == 0 || size.ws_row == 0) return {};
  return believableCell(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row);
}

bool sameWindow(const winsize& a, const winsize& b) {
  return a.ws_col == b.ws_col && a.ws_row == b.ws_row && a.ws_xpixel == b.ws_xpixel &&
         a.ws_ypixel == b.ws_ypixel;
}

}  // namespace

PictureMode configuredPictureMode() {
  const char* named = std::getenv("TRAVERO_GRAPHICS");
  if (named == nullptr) return PictureMode::kAsk;
  if (sameIgnoringCase(named, "braille")) return PictureMode::kBraille;
  if (sameIgnoringCase(named, "sixel")) return PictureMode::kSixel;
  return PictureMode::kAsk;
}

TerminalPictureDisplay::TerminalPictureDisplay(AnsiDisplay& text, int outFd, TerminalKeyboard* keys,
                                               PictureMode mode,
                                               std::function<Clock::time_point()> now)
    : text_(text), outFd_(outFd), keys_(keys), mode_(mode), now_(std::move(now)) {}

bool TerminalPictureDisplay::showsSixel() {
  if (sixel_) return *sixel_;
  sixel_ = false;
  if (mode_ == PictureMode::kBraille) return false;
  if (mode_ == PictureMode::kAsk && keys_ == nullptr) return false;
  const bool windowTellsCells = cellOf(windowOf(outFd_)).known();
  // Forced where the window tells its cells, or with no way to ask for
  // them: nothing is left to ask.
  if (mode_ == PictureMode::kSixel && (keys_ == nullptr || windowTellsCells)) {
    return *(sixel_ = true);
  }
  const TerminalAnswers answers = askTerminal(*keys_, outFd_, !windowTellsCells, kAnswerWaitMs);
  reportedCell_ = answers.cell;
  sixel_ = mode_ == PictureMode::kSixel || answers.sixel;
  return *sixel_;
}

bool TerminalPictureDisplay::beginPicture(const GraphicsPixels& pixels) {
  if (!showsSixel()) return false;
  pixels_ = &pixels;
  imageDrawn_ = false;
  pacing_.start(now_());
  writeAll(outFd_, "\x1b[?25l");  // no cursor over the picture
  TerminalSession::imageShown(true);
  return true;
}

void TerminalPictureDisplay::pictureChanged() {
  if (pixels_ != nullptr && pacing_.changed(now_())) sendImage();
}

void TerminalPictureDisplay::endPicture() {
  if (pixels_ == nullptr) return;
  pixels_ = nullptr;
  // Clearing the screen takes the image with it; the text is drawn anew.
  writeAll(outFd_, "\x1b[2J\x1b[?25h");
  TerminalSession::imageShown(false);
  text_.invalidate();
}

void TerminalPictureDisplay::present(const TextScreen& screen) {
  text_.present(screen);
  if (pixels_ == nullptr) return;
  // A terminal resized (or given another font) has lost the image or needs
  // it in another size.
  if (pacing_.pending() || (imageDrawn_ && !sameWindow(windowOf(outFd_), imageWindow_))) {
    sendImage();
  }
}

void TerminalPictureDisplay::finish(TextScreen& screen) {
  endPicture();
  text_.finish(screen);
}

void TerminalPictureDisplay::redraw(const TextScreen& screen) {
  text_.redraw(screen);  // a blank screen while a picture is up
  if (pixels_ == nullptr) return;
  writeAll(outFd_, "\x1b[?25l");
  imageDrawn_ = false;  // already cleared away
  sendImage();
}

void TerminalPictureDisplay::sendImage() {
  const winsize window = windowOf(outFd_);
  CellSize cell = reportedCell_;
  if (const CellSize told = cellOf(window); told.known()) cell = told;
  // A terminal that scrolls with its images leaves the cursor on the row
  // below the picture: a picture down to the last row would scroll the
  // screen by a row and take the top of the map with it. The picture keeps
  // off the last row.
  const int64_t areaWidth =
      cell.known() ? int64_t{cell.width} * TextScreen::kColumns : kDefaultAreaWidth;
  const int64_t areaHeight =
      cell.known() ? int64_t{cell.height} * (TextScreen::kRows - 1) : kDefaultAreaHeight;
  const PictureSize size = fittedPictureSize(areaWidth, areaHeight);
  int64_t row = 1, column = 1;
  if (cell.known()) {
    row += (areaHeight - size.height) / 2 / cell.height;
    column += (areaWidth - size.width) / 2 / cell.width;
  }
  std::string out;
  // A picture in another size must not leave the old one showing around it.
  if (imageDrawn_ && !sameWindow(window, imageWindow_)) out += "\x1b[2J";
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  out += encodeSixel(scalePicture(*pixels_, size), size);
  writeAll(outFd_, out);
  imageWindow_ = window;
  imageDrawn_ = true;
  pacing_.sent(now_());
}

}  // namespace travero
