// SPDX-License-Identifier: GPL-2.0-or-later
// Tells whether a screenshot of a terminal shows a graphics screen saved by
// the program (a 640 by 200 PNG of TRAVERO_PICTURES) as its sixel image: the
// screenshot's lit pixels must be exactly the screen's lit pixels in the 4:3
// shape (each screen row 2.4 rows tall: row y of 480 is screen row
// y * 200 / 480), magnified by a whole factor, somewhere on the screenshot.
//
//   screenshot_lines SHOT.png SCREEN.png
//       exit 0 and prints "at X Y FACTOR" when the picture is there
//   screenshot_lines SHOT.png SCREEN.png X Y FACTOR
//       exit 0 when the picture is no longer there (at most 5% of its lit
//       pixels lit at that place)
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Grey {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  bool lit(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] >
           127;
  }
};

bool readPng(const char* path, Grey& grey) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) return false;
  image.format = PNG_FORMAT_GRAY;
  grey.width = static_cast<int>(image.width);
  grey.height = static_cast<int>(image.height);
  grey.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr) != 0;
}

// The screen in its 4:3 shape, magnified by `factor`.
Grey shape(const Grey& screen, int factor) {
  Grey out;
  out.width = 640 * factor;
  out.height = 480 * factor;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const int source = y * 200 / out.height;
    for (int x = 0; x < out.width; ++x) {
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
          screen.lit(x / factor, source) ? 255 : 0;
    }
  }
  return out;
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  long count = 0;
  bool empty() const { return x1 < 0; }
};

Box litBox(const Grey& g) {
  Box b;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!g.lit(x, y)) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
      ++b.count;
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6) {
    std::fprintf(stderr, "usage: %s SHOT.png SCREEN.png [X Y FACTOR]\n", argv[0]);
    return 2;
  }
  Grey shot, screen;
  if (!readPng(argv[1], shot) || !readPng(argv[2], screen)) {
    std::fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  if (screen.width != 640 || screen.height != 200) {
    std::fprintf(stderr, "%s is %dx%d, not a graphics screen\n", argv[2], screen.width,
                 screen.height);
    return 2;
  }

  if (argc == 6) {
    const int atX = std::atoi(argv[3]), atY = std::atoi(argv[4]), factor = std::atoi(argv[5]);
    const Grey expected = shape(screen, factor);
    long lines = 0, stillLit = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        if (!expected.lit(x, y)) continue;
        ++lines;
        const int sx = atX + x, sy = atY + y;
        if (sx < shot.width && sy < shot.height && shot.lit(sx, sy)) ++stillLit;
      }
    }
    std::printf("%ld of the picture's %ld lit pixels still lit\n", stillLit, lines);
    return stillLit * 20 <= lines ? 0 : 1;
  }

  const Box seen = litBox(shot);
  if (seen.empty()) {
    std::printf("nothing lit on the screenshot\n");
    return 1;
  }
  for (int factor = 1; factor <= 3; ++factor) {
    const Grey expected = shape(screen, factor);
    const Box want = litBox(expected);
    if (want.empty()) {
      std::printf("the screen is blank\n");
      return 1;
    }
    if (want.x1 - want.x0 != seen.x1 - seen.x0 || want.y1 - want.y0 != seen.y1 - seen.y0) continue;
    // The lit boxes have the same size: the picture's place follows from them.
    const int atX = seen.x0 - want.x0, atY = seen.y0 - want.y0;
    long wrong = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const int ex = x - atX, ey = y - atY;
        const bool inside = ex >= 0 && ey >= 0 && ex < expected.width && ey < expected.height;
        const bool want_lit = inside && expected.lit(ex, ey);
        if (shot.lit(x, y) != want_lit) ++wrong;
      }
    }
    if (wrong == 0) {
      std::printf("at %d %d %d\n", atX, atY, factor);
      return 0;
    }
    std::printf("factor %d at %d,%d: %ld pixels differ\n", factor, atX, atY, wrong);
    return 1;
  }
  std::printf("the lit pixels span %dx%d, which is the picture at no whole factor\n",
              seen.x1 - seen.x0 + 1, seen.y1 - seen.y0 + 1);
  return 1;
}
