// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/printer_dump.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "support/test_platform.h"

namespace travero {
namespace {

using Picture = std::array<std::bitset<640>, 200>;

// Reads a dump back into the picture it came from, checking every command
// byte on the way. Empty message when the stream is well formed.
std::string decodeDump(const std::string& bytes, Picture& picture) {
  // Bytes above 127 would be negative where char is signed, so they are read as 0 to 255 before
  // comparing and shifting.
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The length is checked first because the loops below index without further tests. It is 3 + 80
  // * (7 + 400 + 112) = 41523.
  if (bytes.size() != 41523) return "size " + std::to_string(bytes.size());
  // The literal is split after the escape byte because A is a hexadecimal digit and would
  // otherwise be read as part of the escape sequence.
  if (bytes.compare(0, 3,
                    std::string("\x1b"
                                "A"
                                "\x08")) != 0)
    return "line spacing";
  size_t pos = 3;
  for (int band = 0; band < 80; ++band) {
    // The explicit length is needed because the command contains a zero byte. Its last two bytes
    // are the column count, low byte first: 0 + 2 * 256 = 512.
    if (bytes.compare(pos, 7, std::string("\r\n\x1b*\x05\x00\x02", 7)) != 0) {
      return "band start " + std::to_string(band);
    }
    pos += 7;
    // Bands run from the right edge of the screen to the left, eight pixel columns each, so the
    // map is printed on its side. Band 0 starts at x 639 and band 79 at x 7.
    const int x0 = 639 - 8 * band;
    for (int y = 0; y < 200; ++y, pos += 2) {
      if (at(pos) != at(pos + 1)) return "column byte not doubled";
      // The top bit is the rightmost pixel of the band and the lowest bit the one seven columns to
      // its left. All 640 by 200 pixels get assigned, so a picture that is reused keeps nothing
      // from an earlier dump.
      for (int pin = 0; pin < 8; ++pin) picture[y][x0 - pin] = (at(pos) >> (7 - pin)) & 1;
    }
    // The 200 doubled rows fill 400 of the 512 announced columns. The other 112 must still be
    // sent, or the printer would take the next band's command as dots.
    for (int k = 0; k < 112; ++k, ++pos) {
      if (at(pos) != 0) return "blank columns";
    }
  }
  return {};
}

// Takes the picture straight from the screen's pixels, independently of the dump, so that a
// decoded dump has something to be compared with.
Picture pictureOf(const GraphicsScreen& g) {
  Picture p{};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) p[y][x] = g.pixel(x, y) == 1;
  }
  return p;
}

// The first 400 bytes after band k's command: its column data.
std::string bandData(const std::string& dump, int band) {
  // A band takes 519 bytes, 7 of command and 512 of columns, after the 3 bytes of line spacing.
  return dump.substr(3 + static_cast<size_t>(band) * 519 + 7, 400);
}

TEST(PrinterDump, BlankScreenIsCommandsAndZeros) {
  testing::TestPlatform tp;
  ASSERT_TRUE(tp.graphics.open().ok());
  EXPECT_TRUE(dumpGraphicsToPrinter(tp.graphics, tp.printer).ok());
  std::string expected =
      "\x1b"
      "A"
      "\x08";
  for (int band = 0; band < 80; ++band) {
    expected += std::string("\r\n\x1b*\x05\x00\x02", 7) + std::string(512, '\0');
  }
  EXPECT_EQ(tp.printer.printed, expected);
  EXPECT_EQ(kDumpBytes, 41523);
}

TEST(PrinterDump, CornerPixelsAndFrameTicks) {
  testing::TestPlatform tp;
  ASSERT_TRUE(tp.graphics.open().ok());
  // A line whose ends coincide lights a single pixel. These two corners are the first and the last
  // pixel in the order of the dump.
  tp.graphics.line(639, 0, 639, 0);
  tp.graphics.line(0, 199, 0, 199);
  dumpGraphicsToPrinter(tp.graphics, tp.printer);
  std::string first = bandData(tp.printer.printed, 0);
  EXPECT_EQ(static_cast<unsigned char>(first[0]), 128);
  EXPECT_EQ(static_cast<unsigned char>(first[1]), 128);
  EXPECT_EQ(first.find_first_not_of('\0', 2), std::string::npos);
  std::string last = bandData(tp.printer.printed, 79);
  // Row 199 is the last doubled pair, at bytes 398 and 399, and x 0 is the lowest bit of band 79,
  // hence the value 1.
  EXPECT_EQ(static_cast<unsigned char>(last[398]), 1);
  EXPECT_EQ(static_cast<unsigned char>(last[399]), 1);
  EXPECT_EQ(last.find_first_not_of('\0'), 398u);

  testing::TestPlatform ticks;
  ASSERT_TRUE(ticks.graphics.open().ok());
  ticks.graphics.line(600, 0, 639, 0);
  ticks.graphics.line(600, 199, 639, 199);
  dumpGraphicsToPrinter(ticks.graphics, ticks.printer);
  for (int band = 0; band < 80; ++band) {
    std::string data = bandData(ticks.printer.printed, band);
    // The ticks cover x 600 to 639, 40 columns or five whole bands, so their bytes have all eight
    // bits set. They lie in rows 0 and 199, the first and last pair of each band.
    const char edge = band < 5 ? '\xff' : '\0';
    std::string expected = std::string(2, edge) + std::string(396, '\0') + std::string(2, edge);
    EXPECT_EQ(data, expected) << "band " << band;
  }
}

TEST(PrinterDump, DecodesBackToTheScreenItCameFrom) {
  testing::TestPlatform tp;
  ASSERT_TRUE(tp.graphics.open().ok());
  // Lines every way, some partly off the screen.
  unsigned seed = 12345;
  // A small generator with a fixed seed, so a failure can be repeated. Its unsigned arithmetic may
  // wrap, and the low bits are dropped before the range is applied.
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % static_cast<unsigned>(range));
  };
  for (int i = 0; i < 60; ++i) {
    tp.graphics.line(next(700) - 30, next(260) - 30, next(700) - 30, next(260) - 30);
  }
  ASSERT_TRUE(dumpGraphicsToPrinter(tp.graphics, tp.printer).ok());
  Picture decoded{};
  ASSERT_EQ(decodeDump(tp.printer.printed, decoded), "");
  EXPECT_TRUE(decoded == pictureOf(tp.graphics));
  EXPECT_EQ(tp.printer.printed.size(), 41523u);

  // Column bytes 9, 10 and 13 in bands 0, 1 and 2 reach the printer as such.
  testing::TestPlatform small;
  ASSERT_TRUE(small.graphics.open().ok());
  // In band 0, x 635 is bit 8 and x 632 is bit 1, which makes 9. Band 1 gives 8 + 2 = 10 and band
  // 2 gives 8 + 4 + 1 = 13. These are tab, line feed and carriage return, which must pass as plain
  // data.
  const std::pair<int, int> lit[] = {{635, 100}, {632, 100}, {627, 101}, {625, 101},
                                     {619, 102}, {618, 102}, {616, 102}};
  for (auto [x, y] : lit) {
    small.graphics.line(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x),
                        static_cast<float>(y));
  }
  dumpGraphicsToPrinter(small.graphics, small.printer);
  // The pair for row y starts at byte 2 * y, so rows 100, 101 and 102 are found at 200, 202 and
  // 204.
  EXPECT_EQ(bandData(small.printer.printed, 0).substr(200, 2), "\x09\x09");
  EXPECT_EQ(bandData(small.printer.printed, 1).substr(202, 2), "\n\n");
  EXPECT_EQ(bandData(small.printer.printed, 2).substr(204, 2), "\r\r");
  ASSERT_EQ(decodeDump(small.printer.printed, decoded), "");
  EXPECT_TRUE(decoded == pictureOf(small.graphics));
}

// A printer that works for `good` sends, then fails; it counts the sends.
class FailingPrinter : public Printer {
 public:
  explicit FailingPrinter(int good) : good_(good) {}
  Status send(std::string_view bytes) override {
    ++sends;
    // The failed send is counted but its bytes are not kept, so a test can tell an attempt from
    // printed output.
    if (sends > good_) return {StatusKind::kDeviceFault, "the printer is not ready"};
    printed.append(bytes);
    return {};
  }
  int sends = 0;
  std::string printed;

 private:
  int good_;
};

TEST(PrinterDump, SendsInAFewLargePiecesAndSurvivesPrinterFaults) {
  testing::TestPlatform tp;
  ASSERT_TRUE(tp.graphics.open().ok());
  FailingPrinter healthy(1000);
  EXPECT_TRUE(dumpGraphicsToPrinter(tp.graphics, healthy).ok());
  EXPECT_EQ(healthy.printed.size(), 41523u);
  // The limit on sends keeps the dump from going out byte by byte or band by band, as 80 bands
  // would already exceed it.
  EXPECT_LE(healthy.sends, 12);

  // A device fault on opening (the first send) ends it with nothing printed.
  FailingPrinter dead(0);
  Status notStarted = dumpGraphicsToPrinter(tp.graphics, dead);
  EXPECT_EQ(notStarted.kind(), StatusKind::kDeviceFault);
  EXPECT_EQ(dead.sends, 1);

  // A fault during the bands stops the dump at once.
  FailingPrinter flaky(2);
  // Two sends succeed and the third fails. Because something was printed, the status is
  // kIncomplete and not the device fault, and the count of 3 shows that nothing is retried or sent
  // afterwards.
  Status broken = dumpGraphicsToPrinter(tp.graphics, flaky);
  EXPECT_EQ(broken.kind(), StatusKind::kIncomplete);
  EXPECT_EQ(flaky.sends, 3);
  EXPECT_LT(flaky.printed.size(), 41523u);

  tp.graphics.close();
  // Success prints nothing and uses no row, so the next report still lands on row 1 and the one
  // after it on row 2.
  reportDumpOutcome(tp.console, Status());
  EXPECT_EQ(tp.screen.rowText(1), "");
  // Nothing printed: the listings' words for a printer that is not there.
  reportDumpOutcome(tp.console, notStarted);
  EXPECT_EQ(tp.screen.rowText(1), "Device fault 25: the printer is not ready.");
  reportDumpOutcome(tp.console, broken);
  EXPECT_EQ(tp.screen.rowText(2), "The printer failed. Your map is only partly printed.");
  EXPECT_EQ(tp.screen.rowText(3), "");
}

}  // namespace
}  // namespace travero
