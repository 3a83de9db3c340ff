// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/graphics_screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/png_writer.h"

namespace travero {

namespace {

// Lines are first cut to this box so that the whole-pixel arithmetic below
// cannot overflow; within it they are drawn exactly.
constexpr double kFarAway = 1 << 24;

// Cuts the segment to the box [lo, hi] on both axes (Cohen-Sutherland). An
// end moved onto an edge lies exactly on it, however far away it was. False
// when nothing of the segment lies inside.
bool cutToBox(double& x1, double& y1, double& x2, double& y2, double lo, double hi) {
  auto outside = [lo, hi](double x, double y) {
    return (x < lo ? 1 : 0) | (x > hi ? 2 : 0) | (y < lo ? 4 : 0) | (y > hi ? 8 : 0);
  };
  int code1 = outside(x1, y1), code2 = outside(x2, y2);
  // Each pass puts one end on an edge; rounding may leave it a hair outside
  // another, so after a few passes the ends are simply held to the box.
  for (int pass = 0;; ++pass) {
    if ((code1 | code2) == 0) return true;
    if (pass == 8 && (code1 & code2) == 0) {
      x1 = std::clamp(x1, lo, hi);
      y1 = std::clamp(y1, lo, hi);
      x2 = std::clamp(x2, lo, hi);
      y2 = std::clamp(y2, lo, hi);
      return true;
    }
    if ((code1 & code2) != 0) return false;
    const bool first = code1 != 0;
    const int code = first ? code1 : code2;
    double x = 0, y = 0;
    if ((code & 3) != 0) {
      x = (code & 1) != 0 ? lo : hi;
      y = y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
    } else {
      y = (code & 4) != 0 ? lo : hi;
      x = x1 + (x2 - x1) * ((y - y1) / (y2 - y1));
    }
    if (first) {
      x1 = x;
      y1 = y;
      code1 = outside(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      code2 = outside(x2, y2);
    }
  }
}

// a / b rounded down, b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// The braille dot bit of dot column dc (0..1) and dot row dr (0..3).
constexpr char32_t kDotBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

}  // namespace

PictureScreen::PictureScreen(Console& console, std::string picturesDirectory,
                             std::function<Status()> openError, PictureDisplay* pictures)
    : console_(console),
      directory_(std::move(picturesDirectory)),
      openError_(std::move(openError)),
      pictures_(pictures) {}

Status PictureScreen::open() {
  if (openError_) {
    if (Status error = openError_(); !error.ok()) return error;
  }
  for (auto& row : pixels_) row.reset();
  console_.clear();
  open_ = true;
  shownAsPicture_ = pictures_ != nullptr && pictures_->beginPicture(pixels_);
  // The old text goes at once, before any picture is drawn over it.
  if (shownAsPicture_) console_.present();
  return {};
}

void PictureScreen::close() {
  if (!open_) return;
  save();
  open_ = false;
  console_.clear();
  if (shownAsPicture_) {
    shownAsPicture_ = false;
    pictures_->endPicture();
    console_.present();
  }
}

int PictureScreen::pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  return pixels_[static_cast<size_t>(y)][static_cast<size_t>(x)] ? 1 : 0;
}

void PictureScreen::set(int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  pixels_[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
}

void PictureScreen::line(float x1, float y1, float x2, float y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    return;
  }
  double ax = x1, ay = y1, bx = x2, by = y2;
  if (!cutToBox(ax, ay, bx, by, -kFarAway, kFarAway)) return;
  const int64_t X0 = std::llround(ax), Y0 = std::llround(ay);
  const int64_t X1 = std::llround(bx), Y1 = std::llround(by);
  const int64_t dx = X1 - X0, dy = Y1 - Y0;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  // Step t = 0..n moves the major coordinate by one pixel; the minor one is
  // the nearest pixel to the exact line. Only the steps whose major
  // coordinate is on the screen are visited.
  const int64_t major0 = alongX ? X0 : Y0;
  const int64_t majorStep = n == 0 ? 0 : (alongX ? dx : dy) / n;
  const int64_t minor0 = alongX ? Y0 : X0;
  const int64_t minorDelta = alongX ? dy : dx;
  const int64_t majorLimit = (alongX ? kWidth : kHeight) - 1;
  const int64_t minorLimit = (alongX ? kHeight : kWidth) - 1;
  int64_t tFirst = 0, tLast = n;
  if (majorStep > 0) {
    tFirst = std::max<int64_t>(0, -major0);
    tLast = std::min(n, majorLimit - major0);
  } else if (majorStep < 0) {
    tFirst = std::max<int64_t>(0, major0 - majorLimit);
    tLast = std::min(n, major0);
  } else if (major0 < 0 || major0 > majorLimit) {
    return;
  }
  // The text cells the line passes through, in order (a straight line never
  // comes back to a cell it has left). Only these are drawn again, not the
  // line's bounding box, which for a long diagonal is most of the screen.
  std::vector<std::pair<int, int>> cells;
  for (int64_t t = tFirst; t <= tLast; ++t) {
    const int64_t major = major0 + t * majorStep;
    const int64_t minor = n == 0 ? minor0 : minor0 + floorDiv(2 * t * minorDelta + n, 2 * n);
    if (minor < 0 || minor > minorLimit) continue;
    const int x = static_cast<int>(alongX ? major : minor);
    const int y = static_cast<int>(alongX ? minor : major);
    set(x, y);
    const std::pair<int, int> cell{y / 8, x / 8};
    if (cells.empty() || cells.back() != cell) cells.push_back(cell);
  }
  if (cells.empty() || !open_) return;
  if (shownAsPicture_) {
    pictures_->pictureChanged();
  } else {
    for (auto [cellRow, cellColumn] : cells) showCell(cellRow, cellColumn);
  }
}

void PictureScreen::showCell(int cellRow, int cellColumn) {
  char32_t dots = 0;
  for (int dr = 0; dr < 4; ++dr) {
    for (int dc = 0; dc < 2; ++dc) {
      bool lit = false;
      for (int py = 0; py < 2 && !lit; ++py) {
        for (int px = 0; px < 4 && !lit; ++px) {
          lit = pixel(cellColumn * 8 + dc * 4 + px, cellRow * 8 + dr * 2 + py) != 0;
        }
      }
      if (lit) dots |= kDotBits[dr][dc];
    }
  }
  console_.screen().putCell(cellRow + 1, cellColumn + 1, dots == 0 ? U' ' : 0x2800 + dots);
}

void PictureScreen::save() {
  if (directory_.empty()) return;
  std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      picture[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] =
          static_cast<uint8_t>(pixel(x, y));
    }
  }
  // A name taken by anything (a file, a link, a folder) goes to the next
  // number. A picture that cannot be saved costs the surveyor nothing on
  // screen; the map has been shown.
  for (int tries = 0; tries < kNumbersTried; ++tries) {
    char name[32];
    std::snprintf(name, sizeof name, "graphics-%03d.png", nextNumber_++);
    const std::string path = (std::filesystem::path(directory_) / name).string();
    const PictureWrite written = writeMonochromePng(path, kWidth, kHeight, picture);
    if (written == PictureWrite::kWritten) lastSaved_ = path;
    if (written != PictureWrite::kNameTaken) return;
  }
}

Status terminalGraphicsError(int fd) {
  if (isatty(fd) == 0) return {};
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return graphicsUnavailable();
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col != 0 &&
      (size.ws_col < TextScreen::kColumns || size.ws_row < TextScreen::kRows)) {
    return graphicsUnavailable();
  }
  return {};
}

std::string configuredPicturesDirectory() {
  const char* named = std::getenv("TRAVERO_PICTURES");
  if (named == nullptr || *named == '\0') return {};
  std::error_code ignored;
  return std::filesystem::is_directory(named, ignored) ? std::string(named) : std::string();
}

}  // namespace travero
