#include "platform/terminal_picture_display.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/ascii.h"
#include "platform/descriptor_writes.h"
#include "platform/sixel_image.h"
#include "platform/terminal_query.h"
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

bool knowsPixels(const winsize& size) {
  return size.ws_col > 0 && size.ws_row > 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0;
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

TerminalPictureDisplay::TerminalPictureDisplay(AnsiDisplay& text, int outFd, int keysFd,
                                               PictureMode mode,
                                               std::function<void(std::string_view)> keepTyped,
                                               std::function<Clock::time_point()> now)
    : text_(text),
      outFd_(outFd),
      keysFd_(keysFd),
      mode_(mode),
      keepTyped_(std::move(keepTyped)),
      now_(std::move(now)) {}

bool TerminalPictureDisplay::showsSixel() {
  if (sixel_) return *sixel_;
  sixel_ = false;
  if (mode_ == PictureMode::kBraille) return false;
  if (mode_ == PictureMode::kAsk && keysFd_ < 0) return false;
  // Forced where the window tells its pixels: nothing is left to ask.
  if (mode_ == PictureMode::kSixel && keysFd_ >= 0 && knowsPixels(windowOf(outFd_))) {
    return *(sixel_ = true);
  }
  if (keysFd_ >= 0) {
    std::string typed;
    const TerminalAnswers answers =
        askTerminal(keysFd_, outFd_, !knowsPixels(windowOf(outFd_)), kAnswerWaitMs, typed);
    if (!typed.empty() && keepTyped_) keepTyped_(typed);
    reportedCellWidth_ = answers.cellWidth;
    reportedCellHeight_ = answers.cellHeight;
    sixel_ = mode_ == PictureMode::kSixel || answers.sixel;
  } else {
    sixel_ = true;  // forced, with no way to ask for the cell size
  }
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

void TerminalPictureDisplay::sendImage() {
  const winsize window = windowOf(outFd_);
  int cellWidth = reportedCellWidth_;
  int cellHeight = reportedCellHeight_;
  if (knowsPixels(window)) {
    cellWidth = window.ws_xpixel / window.ws_col;
    cellHeight = window.ws_ypixel / window.ws_row;
  }
  const bool knowsCells = cellWidth > 0 && cellHeight > 0;
  const int areaWidth = knowsCells ? cellWidth * TextScreen::kColumns : kDefaultAreaWidth;
  // A terminal that scrolls with its images leaves the cursor on the row
  // below the picture: a picture down to the last row would scroll the
  // screen by a row and take the top of the map with it. The picture keeps
  // off the last row.
  const int areaHeight = knowsCells ? cellHeight * (TextScreen::kRows - 1) : kDefaultAreaHeight;
  const PictureSize size = fittedPictureSize(areaWidth, areaHeight);
  int row = 1, column = 1;
  if (knowsCells) {
    row += (areaHeight - size.height) / 2 / cellHeight;
    column += (areaWidth - size.width) / 2 / cellWidth;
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
