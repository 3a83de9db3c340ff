// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_title_block.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/program_identity.h"
#include "export/text/number_format.h"
#include "export/text/plain_text.h"
#include "export/text/text_encoding.h"

namespace travero {

namespace {

// Composes the title block: gathers its notes from the closure and the label counts, wraps them to
// the block's width, and records texts, rules and the places of the scale bar and north arrow in a
// TitleBlock, without drawing anything. Positions run right and down from the block's top left
// corner. BlockWriter carries y down the block, so the order of calls is the order on the page,
// and the height is known only at the end.
constexpr double kPad = 6;
constexpr double kTitleSize = 11;
constexpr double kWarningSize = 7.5;
constexpr double kNoteSize = 7;
constexpr double kFooterSize = 6.5;
constexpr size_t kTitleLines = 3;
constexpr double kFurnitureHeight = 62;  // the row of the scale bar and the arrow
constexpr double kArrowColumn = 60;      // its width, at the right

// A length of the scale: whole feet, or past any survey's size in powers
// of ten ("4e+36"), whose whole digits would run on past the block.
std::string scaleFeet(double feet) {
  if (feet < 1e15) return fixedText(feet, 0);
  std::array<char, 32> buffer{};
  // Writes the shortest text that reads back as the same double, which fits in 32 characters, so
  // the error code is not looked at.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), feet).ptr;
  return std::string(buffer.data(), end);
}

std::string precisionText(const Precision& p) {
  switch (p.kind) {
    case PrecisionKind::kExact:
      return "exact";
    case PrecisionKind::kNoLength:
      return "none (no length)";
    case PrecisionKind::kRatio:
      break;
  }
  // Rounded down so as not to claim more than was reached: 4999.8 reads 1:4999, not 1:5000.
  return "1:" + fixedText(std::floor(p.ratio), 0);
}

std::string loopNote(const FormatInput& input, const LoopClosure& loop) {
  const ExportSurvey& survey = input.survey;
  const auto name = [&survey](int row) {
    return survey.stations[static_cast<size_t>(row)].nameText;
  };
  std::string text =
      (loop.closed ? "Loop " : "Traverse ") + name(loop.first) + "=" + name(loop.second) + ": ";
  // An open traverse gets no area, and neither does a loop for which platArea() has none; the note
  // then goes straight to the precision. An area of 21780 square feet reads as 0.50 acres.
  if (const std::optional<double> area = platArea(input.closure, loop); loop.closed && area) {
    text +=
        fixedText(*area / kSquareFeetPerAcre, 2) + " acres (" + fixedText(*area, 0) + " sq ft), ";
  }
  return text + "precision " + precisionText(loop.precision);
}

std::string adjustmentNote(const SurveyClosure& closure) {
  switch (closure.adjustment) {
    case Adjustment::kCompass:
      return "Adjustment: compass rule (least squares, each shot weighted 1/length)";
    case Adjustment::kTransit:
      return "Adjustment: transit rule";
    case Adjustment::kProgram:
      return "Adjustment: the program's C command";
    case Adjustment::kNone:
      break;
  }
  // Only when there are loops and something to describe them by do adjusted figures stand beside
  // an unadjusted drawing, which the longer note explains.
  if (!closure.describedBy || closure.loops.empty())
    return "Adjustment: none; drawn as in the file";
  return "Adjustment: none; drawn as in the file, courses and areas as adjusted by the compass "
         "rule";
}

std::string courseNote(const SurveyClosure& closure, const LabelCounts& counts) {
  // The order matters: `notDescribed` is used only once there are loops but nothing describes
  // them, and the counts only when courses could be labelled.
  if (closure.loops.empty()) return "No loop given (--equate A=B names one): no course labelled";
  if (!closure.describedBy) return "Courses not labelled, since " + closure.notDescribed;
  if (counts.coursesLeftOut == 0) return "Courses labelled with bearing and distance in feet";
  return "Course labels: " + std::to_string(counts.coursesLeftOut) + " of " +
         std::to_string(counts.courses) +
         " left out where they would overlap (the closure report gives them all)";
}

// `text` in lines no wider than `width` at `size`: broken between words,
// and within a word that is wider than a line.
std::vector<std::string> wrapped(const std::string& text, double width, double size, bool bold,
                                 const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  const auto fits = [&](const std::string& candidate) {
    return measure.width(candidate, size, bold) <= width;
  };
  for (const std::string& word : textWords(text)) {
    std::string joined = line;
    if (!joined.empty()) joined += ' ';
    joined += word;
    if (fits(joined)) {
      line = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // A word too long for a line goes character by character.
    for (size_t i = 0; i < word.size();) {
      // Takes a whole UTF-8 character, as bytes of the form 10xxxxxx continue the one before: "é"
      // is C3 A9, and A9 & C0 is 80, so both bytes stay together.
      size_t next = i + 1;
      while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
      const std::string piece = word.substr(i, next - i);
      // An empty line takes the piece even if it is too wide, so no blank line is pushed and the
      // loop moves on. What is left of the word stays in `line`, and the next word may join it.
      if (!line.empty() && !fits(line + piece)) {
        lines.push_back(line);
        line.clear();
      }
      line += piece;
      i = next;
    }
  }
  // Empty text still gives one empty line, so the result is never empty.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// Appends to a TitleBlock from the top down. It holds references, so the block and the measure
// must outlive it.
class BlockWriter {
 public:
  BlockWriter(TitleBlock& block, const TextMeasure& measure) : block_(block), measure_(measure) {}

  // Where the next item starts, not a baseline; titleBlock() also sets it directly.
  double y = kPad;

  void add(const std::string& text, double size, bool bold, double x = kPad) {
    // Goes down to the baseline, which is the text's origin, then past the descent and a gap of a
    // fifth of the size: 1.4 points at size 7.
    y += kAscent * size;
    block_.texts.push_back({text, {x, y}, 0, size, bold});
    y += (kDescent + 0.2) * size;
  }
  void addWrapped(const std::string& text, double size, bool bold, size_t most = SIZE_MAX) {
    std::vector<std::string> lines = wrapped(text, block_.width - 2 * kPad, size, bold, measure_);
    // `most` must be at least 1, since the last line kept takes the ellipsis.
    if (lines.size() > most) {
      lines.resize(most);
      lines.back() += "\u2026";
    }
    for (const std::string& line : lines) add(line, size, bold);
  }
  void rule() {
    y += 2;
    block_.rules.push_back(y);
    y += 3;
  }
  double width(const std::string& text, double size) const {
    return measure_.width(text, size, false);
  }

 private:
  TitleBlock& block_;
  const TextMeasure& measure_;
};

}  // namespace

std::vector<std::string> titleBlockNotes(const FormatInput& input, const LabelCounts& counts) {
  const SurveyClosure& closure = input.closure;
  std::vector<std::string> notes;
  for (size_t i = 0; i < closure.loops.size() && i < kListedLoops; ++i) {
    notes.push_back(loopNote(input, closure.loops[i]));
  }
  // The loops past kListedLoops share one line, which keeps the block's height in bounds however
  // many there are.
  if (closure.loops.size() > kListedLoops) {
    notes.push_back("and " + std::to_string(closure.loops.size() - kListedLoops) +
                    " more loops (the closure report gives them all)");
  }
  notes.push_back(adjustmentNote(closure));
  const std::string basis = bearingBasisText(closure.basis, "");
  notes.push_back(input.plat.grid.empty()
                      ? "Bearings: " + basis
                      : "Bearings: grid north of " + utf8FromBytes(input.plat.grid) +
                            " (observed: " + basis + ")");
  notes.push_back(courseNote(closure, counts));
  // Unlike the course note, this one appears only when a name is missing.
  if (counts.namesLeftOut > 0) {
    notes.push_back("Station names: " + std::to_string(counts.namesLeftOut) + " of " +
                    std::to_string(counts.names) + " left out where they would overlap");
  }
  return notes;
}

std::string platTitle(const FormatInput& input) {
  return input.plat.title.empty() ? input.survey.title : utf8FromBytes(input.plat.title);
}

std::string scaleText(double feetPerInch) {
  return "1 inch = " + scaleFeet(feetPerInch) + " feet";
}

TitleBlock titleBlock(const FormatInput& input, double feetPerInch, const LabelCounts& counts,
                      const TextMeasure& measure) {
  TitleBlock block;
  // A named grid comes before true north. With neither, `north` keeps its initial value, worded as
  // magnetic below. The declination is set for true north alone, with its sign reversed.
  if (!input.plat.grid.empty()) {
    block.north = NorthKind::kGrid;
  } else if (input.closure.basis.trueNorth) {
    block.north = NorthKind::kTrue;
    block.declination = -input.closure.basis.declination;
  }
  BlockWriter w(block, measure);
  w.addWrapped(platTitle(input), kTitleSize, true, kTitleLines);
  w.addWrapped("Preliminary survey, not a boundary survey", kWarningSize, true);
  w.rule();
  for (const std::string& note : titleBlockNotes(input, counts)) {
    w.addWrapped(note, kNoteSize, false);
  }
  w.rule();

  // The scale in words over its bar, the bar's marks under it, and the
  // north arrow beside them.
  const double top = w.y;
  w.add("Scale: " + scaleText(feetPerInch), kNoteSize, false);
  // Two inches on paper, with marks 72 points apart: at 50 feet to the inch they read 0, 50 and
  // 100 feet.
  block.scaleBarLength = 2 * kPointsPerInch;
  block.scaleBar = {kPad + 4, top + 22};
  const double markY = block.scaleBar.y + 5 + kAscent * kNoteSize;
  for (int inch = 0; inch <= 2; ++inch) {
    std::string mark = scaleFeet(inch * feetPerInch);
    if (inch == 2) mark += " feet";
    const double x = block.scaleBar.x + inch * kPointsPerInch;
    // Each figure centred under its mark, the last one's "feet" after it.
    const double figure = w.width(scaleFeet(inch * feetPerInch), kNoteSize);
    block.texts.push_back({mark, {x - figure / 2, markY}, 0, kNoteSize, false});
  }
  block.northArrow = {block.width - kArrowColumn / 2, top + kFurnitureHeight - 14};
  const char* northWord = block.north == NorthKind::kGrid   ? "grid"
                          : block.north == NorthKind::kTrue ? "true"
                                                            : "magnetic";
  const std::string word = std::string(northWord) + " north";
  block.texts.push_back({word,
                         {block.northArrow.x - w.width(word, kFooterSize) / 2,
                          block.northArrow.y + 3 + kAscent * kFooterSize},
                         0,
                         kFooterSize,
                         false});
  block.texts.push_back(
      {"N",
       {block.northArrow.x - w.width("N", kNoteSize) / 2, block.northArrow.y - kArrowLength - 2},
       0,
       kNoteSize,
       false});
  // The bar's figures and the arrow's texts are placed from `top` and do not move y, so it is set
  // to the foot of the row here; otherwise the rule would run through them.
  w.y = top + kFurnitureHeight;
  w.rule();

  w.add("travero-export " + std::string(kProgramVersion), kFooterSize, false);
  if (!input.date.empty()) {
    const std::string date = "Date: " + input.date;
    // Set flush right on the baseline of the version text, which is still the last in `texts`; a
    // text added between the two would move the date.
    block.texts.push_back(
        {date,
         {block.width - kPad - w.width(date, kFooterSize), block.texts.back().origin.y},
         0,
         kFooterSize,
         false});
  }
  block.height = w.y + kPad - 2;
  return block;
}

}  // namespace travero
