// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/printer_dump.h"

#include <string>

#include "platform/status_report.h"

namespace travero {

namespace {

// Sends the picture as a line-spacing command followed by bands, which are built one after another
// into a shared buffer that goes out every 16 bands. The first failed send ends the dump, and the
// status returned decides which words the console shows later.
constexpr int kBands = GraphicsScreen::kWidth / 8;
constexpr int kBlankColumns = 112;
// Bands sent in one piece: the stream goes out in a few large writes.
constexpr int kBandsPerPiece = 16;

void appendBand(const GraphicsScreen& screen, int band, std::string& out) {
  // The last two bytes announce 0 + 2 * 256 = 512 column bytes. That must equal the 200 rows sent
  // twice plus kBlankColumns, or the printer misjudges where the band's data ends.
  static constexpr char kBandStart[] = {13, 10, 27, 42, 5, 0, 2};
  out.append(kBandStart, sizeof kBandStart);
  const int x0 = GraphicsScreen::kWidth - 1 - 8 * band;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    int c = 0;
    // Pin 0 ends up in the top bit: band 0 packs columns 639 down to 632.
    for (int pin = 0; pin < 8; ++pin) c = (c << 1) | screen.pixel(x0 - pin, y);
    out += static_cast<char>(c);
    out += static_cast<char>(c);
  }
  out.append(kBlankColumns, '\0');
}

}  // namespace

Status dumpGraphicsToPrinter(const GraphicsScreen& screen, Printer& printer) {
  static constexpr char kLineSpacing[] = {27, 65, 8};
  if (Status started = printer.send(std::string_view(kLineSpacing, sizeof kLineSpacing));
      !started.ok()) {
    return started;
  }
  std::string piece;
  for (int band = 0; band < kBands; ++band) {
    appendBand(screen, band, piece);
    if ((band + 1) % kBandsPerPiece == 0 || band + 1 == kBands) {
      if (Status sent = printer.send(piece); !sent.ok()) {
        return {StatusKind::kIncomplete, "The printer failed. Your map is only partly printed."};
      }
      piece.clear();
    }
  }
  return {};
}

void reportDumpOutcome(Console& console, const Status& outcome) {
  if (outcome.kind() == StatusKind::kIncomplete) {
    console.printLine(outcome.message());
  } else {
    reportStatus(console, "print", outcome);
  }
}

}  // namespace travero
