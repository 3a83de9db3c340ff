// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "export/adjust/survey_adjustment.h"
#include "export/elevations.h"
#include "export/formats/plat_labels.h"
#include "export/formats/plat_title_block.h"
#include "export/shot_legs.h"
#include "export_fixture.h"

namespace travero {
namespace {

using testing::SurveyBuilder;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Every character 0.6 of the size wide, as about in a sans-serif face.
class EvenMeasure : public TextMeasure {
 public:
  // Counts characters, not bytes: a UTF-8 continuation byte has 10 as its top two bits, so masking
  // with 0xC0 gives 0x80 and it is skipped. The two-byte degree sign thus counts once, and "A2" at
  // size 10 is 0.6 * 10 * 2 = 12 wide. Weight is ignored, so bold text measures the same as plain.
  double width(std::string_view utf8, double size, bool) const override {
    const auto characters = std::count_if(utf8.begin(), utf8.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return 0.6 * size * static_cast<double>(characters);
  }
};

// A survey with its loops closed, and the plat's input from it.
struct Plat {
  // Runs the steps in the order they build on each other: the rows become stations, legs and
  // elevations are derived on them, and only then can the pairs be looked up by name and the loops
  // closed. The outcome is kept in `status` instead of being asserted here, so a test checks it
  // before relying on `closure`.
  Plat(const std::vector<StationRecord>& rows, const Pairs& pairs,
       Adjustment adjustment = Adjustment::kCompass, const SurveyHeader& header = {"", {}}) {
    survey = buildExportSurvey(header, StationRows(rows.begin(), rows.end()));
    survey.reduction = deriveLegs(survey.stations, header.settings.declination);
    deriveElevations(survey.stations, {});
    for (const auto& [a, b] : pairs) survey.equates.push_back({survey.find(a), survey.find(b)});
    status = closeSurvey({adjustment, true, {}}, survey, closure);
    survey.title = "LOT.TRV";
  }
  // Builds the input afresh at each call, so a test can change `date` or an option in `plat` and
  // call it again to see the effect without closing the survey a second time.
  FormatInput input() const { return {survey, closure, date, false, plat}; }
  SheetLayout sheet(Paper paper = Paper::kLetter) const {
    return layoutSheet(paperSize(paper), planExtents(survey.stations), kTitleBlockWidth, 150);
  }

  ExportSurvey survey;
  SurveyClosure closure;
  Status status;
  std::string date;
  PlatOptions plat;
};

const EvenMeasure kMeasure;

// The box a placed text fills, as the drawing sets it.
LabelBox boxOf(const PlacedText& t) {
  // Must measure with the same face as the drawing was given, or the boxes checked here would not
  // be the ones it kept apart.
  const double width = kMeasure.width(t.text, t.size, t.bold);
  const double c = std::cos(t.angle);
  const double s = std::sin(t.angle);
  // The origin is the left end of the baseline. The text reaches kAscent above it and kDescent
  // below, in units of its size, so its middle lies half their difference above the baseline.
  const double up = (kAscent - kDescent) / 2 * t.size;
  // Moves half the width along the text and `up` across it. Page y grows downwards: at angle 0
  // this gives x + width / 2 and y - up, and the sine terms turn the same step with the text.
  return {{t.origin.x + c * width / 2 + s * up, t.origin.y + s * width / 2 - c * up},
          width / 2,
          (kAscent + kDescent) / 2 * t.size,
          t.angle};
}

// How far a point lies from the line through a and b.
double offLine(PagePoint p, PagePoint a, PagePoint b) {
  // The cross product of a-to-p and a-to-b, divided by the length of a-to-b. For p (0, 3), a (0,
  // 0) and b (4, 0) it is 12 / 4 = 3. The result has no sign and is measured to the endless line,
  // not the stretch between the points; a and b must differ, as the length divides.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// The loop runs 400 + 400 + 400 + 399 = 1599 feet and ends one foot from A, which is where the
// 1:1599 precision in the title block test comes from. SP hangs off B and belongs to no loop.
std::vector<StationRecord> squareWithSpur() {
  return SurveyBuilder()
      .fix("A", 1000, 1000)
      .leg("B", "A", 400, 0)
      .leg("C", "B", 0, 400)
      .leg("D", "C", -400, 0)
      .leg("A2", "D", 0, -399)  // a foot off A, which it is
      .leg("SP", "B", 60, 40)
      .rows;
}

// The rows with each shot's compass reading as typed under `declination`,
// which the program takes off every reading: the deltas stay as they are.
std::vector<StationRecord> readUnder(std::vector<StationRecord> rows, float declination) {
  // `rows` is a copy, so the caller's survey is untouched. A reading of 0 under -10.5 becomes
  // -10.5 and wraps to 349.5; one turn either way is enough for readings in 0 to 360 and a
  // declination smaller than a full turn.
  for (StationRecord& r : rows) {
    if (r.name == r.fromName) continue;  // an assigned station
    r.compass += declination;
    if (r.compass < 0) r.compass += 360;
    if (r.compass >= 360) r.compass -= 360;
  }
  return rows;
}

TEST(PlatDrawing, LoopsHeavierLabelledOutsideUprightAndClearOfTheirLines) {
  const Plat plat(squareWithSpur(), {{"A", "A2"}});
  ASSERT_TRUE(plat.status.ok()) << plat.status.message();
  const SheetLayout sheet = plat.sheet();
  const PlatDrawing d = drawPlat(plat.input(), sheet, kMeasure);

  ASSERT_EQ(d.lines.size(), 5u);
  // Four of the five shots make the loop. The spur is the last row of the survey and is looked for
  // as the last line below.
  EXPECT_EQ(std::count_if(d.lines.begin(), d.lines.end(), [](const PlatLine& l) { return l.loop; }),
            4);
  EXPECT_FALSE(d.lines.back().loop) << "the spur to SP";
  ASSERT_EQ(d.marks.size(), 6u);
  EXPECT_TRUE(d.marks[0].assigned);
  EXPECT_FALSE(d.marks[1].assigned);
  EXPECT_EQ(d.markRadius, kMarkRadius) << "shots of inches on the page take the full weights";
  EXPECT_EQ(d.counts.courses, 4);
  EXPECT_EQ(d.counts.coursesLeftOut, 0);
  EXPECT_EQ(d.counts.namesLeftOut, 0);

  const auto placed = [&d](const std::string& text) {
    return std::count_if(d.texts.begin(), d.texts.end(),
                         [&text](const PlacedText& t) { return t.text == text; });
  };
  for (const char* name : {"A", "B", "C", "D", "A2", "SP"}) EXPECT_EQ(placed(name), 1) << name;
  // About 400 by 400 feet: 160,000 square feet over 43,560 to the acre is 3.67, and spreading the
  // one-foot misclosure does not change the two decimals.
  EXPECT_EQ(placed("3.67 acres"), 1) << "the square's acreage, inside it";

  // Each course as the compass rule leaves it, on the far side of its line
  // from the square's middle.
  const PagePoint middle = sheet.place(1200, 1200);
  const LoopClosure& loop = plat.closure.loops.front();
  ASSERT_EQ(loop.courses.size(), 4u);
  for (const LoopCourse& c : loop.courses) {
    // Texts carry no link to their course, so each is found by its wording. That works here
    // because the four sides run in four different directions and no two labels read alike.
    const std::string label = courseLabel(c.bearing, c.distance);
    const auto at = std::find_if(d.texts.begin(), d.texts.end(),
                                 [&label](const PlacedText& t) { return t.text == label; });
    ASSERT_NE(at, d.texts.end()) << label;
    EXPECT_EQ(placed(label), 1) << label;
    // A course names its ends by row in the survey's stations; the sheet turns their north and
    // east into a point on the page.
    const auto place = [&](int row) {
      const ExportStation& s = plat.survey.stations[static_cast<size_t>(row)];
      return sheet.place(s.north, s.east);
    };
    const PagePoint a = place(c.from);
    const PagePoint b = place(c.to);
    EXPECT_NEAR(at->angle, uprightAngle(a, b), 1e-12) << label;
    // The permitted angles span half a turn, closed at the lower end and open at the upper, so a
    // line of any direction has exactly one upright angle in it.
    EXPECT_GE(at->angle, kReadableFrom * std::numbers::pi / 180) << label;
    EXPECT_LT(at->angle, (kReadableFrom + 180) * std::numbers::pi / 180) << label;
    const LabelBox box = boxOf(*at);
    // Measured from the middle of the label's box. Half the box plus half the line's width is the
    // least distance at which the two do not touch; the upper bound lets the gap from the line's
    // centre to the box stay under 4.
    const double off = offLine(box.centre, a, b);
    EXPECT_GE(off, box.halfHeight + kLoopLineWidth / 2) << label << " touches its line";
    EXPECT_LT(off, box.halfHeight + 4) << label << " strays from its line";
    // The centre of a label beyond its side is farther from the square's middle than the side
    // itself is.
    EXPECT_GT(std::hypot(box.centre.x - middle.x, box.centre.y - middle.y), offLine(middle, a, b))
        << label << " is inside the square";
  }
  EXPECT_EQ(courseLabel(12, 412), "N 12°00' E  412.00'");
  // 259.5 lies between south and west, so it is written from south: 259.5 - 180 = 79.5, or 79°30'.
  EXPECT_EQ(courseLabel(259.5, 0.5), "S 79°30' W  0.50'");
}

// Two hundred stations in a knot, a loop through them: whatever is drawn
// overlaps nothing else drawn, stays on the sheet clear of the title
// block, and what is not drawn is counted.
TEST(PlatDrawing, ADenseSurveyLeavesOutWhatWouldOverlapAndCountsIt) {
  // Appended: g++ 12 at -O3 takes "P" + a number's text for an overlapping copy.
  const auto point = [](int i) {
    std::string name = "P";
    name += std::to_string(i);
    return name;
  };
  SurveyBuilder b;
  b.fix("P0", 0, 0);
  for (int i = 1; i < 200; ++i) {
    // Every shot is 3 feet long and turns 2.4 radians from the one before, so all two hundred
    // stations fall on one circle of radius 3 / (2 sin 1.2), about 1.6 feet.
    const double angle = i * 2.4;
    b.leg(point(i), point(i - 1), static_cast<float>(3 * std::cos(angle)),
          static_cast<float>(3 * std::sin(angle)));
  }
  // Z is equated with P0 to make the loop, though it does not land on it; with no adjustment the
  // stations stay where the shots put them.
  b.leg("Z", "P199", 2, 2);
  b.leg("LONG", "P0", 0, 3000);  // the scale small enough to crowd the knot
  const Plat plat(b.rows, {{"P0", "Z"}}, Adjustment::kNone);
  ASSERT_TRUE(plat.status.ok()) << plat.status.message();
  const SheetLayout sheet = plat.sheet();
  const PlatDrawing d = drawPlat(plat.input(), sheet, kMeasure);

  EXPECT_LT(d.markRadius, kMarkRadius) << "short shots take finer marks";
  EXPECT_GT(d.counts.namesLeftOut, 0);
  EXPECT_GT(d.counts.coursesLeftOut, 0);
  // P0 to P199, Z and LONG make 202 names. The loop has the 199 shots from P0 to P199 and the one
  // to Z, so 200 courses; the shot to LONG is outside it.
  EXPECT_EQ(d.counts.names, 202);
  EXPECT_EQ(d.counts.courses, 200);
  int names = 0;
  int courses = 0;
  for (size_t i = 0; i < d.texts.size(); ++i) {
    const LabelBox box = boxOf(d.texts[i]);
    EXPECT_TRUE(within(box, sheet.border)) << d.texts[i].text;
    EXPECT_FALSE(meets(box, sheet.titleBlock)) << d.texts[i].text;
    // Comparing only with earlier texts tests each pair once and never a text with itself.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(overlap(box, boxOf(d.texts[j]))) << d.texts[i].text << " on " << d.texts[j].text;
    }
    // The size is all that tells a name from a course label here. The exact comparison relies on
    // the drawing setting them at these very constants, and on no other text, such as an acreage,
    // sharing either size.
    if (d.texts[i].size == kNameSize) ++names;
    if (d.texts[i].size == kCourseSize) ++courses;
  }
  EXPECT_EQ(names, d.counts.names - d.counts.namesLeftOut);
  EXPECT_EQ(courses, d.counts.courses - d.counts.coursesLeftOut);
}

bool hasText(const TitleBlock& block, const std::string& text) {
  return std::any_of(block.texts.begin(), block.texts.end(),
                     [&text](const PlacedText& t) { return t.text == text; });
}

// Ends every note with a line break, so a search that includes the break also checks that the note
// stops there. Without it, "drawn as in the file" would also match the longer note that goes on
// about courses and areas.
std::string joined(const std::vector<std::string>& notes) {
  std::string all;
  for (const std::string& note : notes) all += note + "\n";
  return all;
}

TEST(PlatTitleBlock, SaysTheAdjustmentTheBearingsAndWhatBecameOfTheLabels) {
  struct Case {
    Adjustment adjustment;
    const char* says;
  };
  const Case cases[] = {
      {Adjustment::kNone,
       "Adjustment: none; drawn as in the file, courses and areas as adjusted by the compass rule"},
      {Adjustment::kCompass,
       "Adjustment: compass rule (least squares, each shot weighted 1/length)"},
      {Adjustment::kTransit, "Adjustment: transit rule"},
      {Adjustment::kProgram, "Adjustment: the program's C command"},
  };
  for (const Case& c : cases) {
    const Plat plat(squareWithSpur(), {{"A", "A2"}}, c.adjustment);
    ASSERT_TRUE(plat.status.ok()) << plat.status.message();
    // The counts are courses, courses left out, names and names left out. With nothing left out,
    // the notes say how courses are labelled and do not mention station names.
    const std::string notes = joined(titleBlockNotes(plat.input(), {4, 0, 6, 0}));
    EXPECT_NE(notes.find(std::string(c.says) + "\n"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Loop A=A2: 3.67 acres ("), std::string::npos) << notes;
    EXPECT_NE(notes.find(" sq ft), precision 1:1599\n"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Bearings: magnetic, as observed\n"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Courses labelled with bearing and distance in feet\n"), std::string::npos)
        << notes;
    EXPECT_EQ(notes.find("Station names"), std::string::npos) << notes;
  }

  // Bearings are true where the shots were reduced with a declination.
  SurveyHeader header{"", {}};
  header.settings.declination = -10.5;
  // The header and the readings take the same declination, so the reduction cancels it and the
  // square keeps its shape. Minus 10.5 is shown as 10°30' E: east is negative here.
  Plat plat(readUnder(squareWithSpur(), -10.5f), {{"A", "A2"}}, Adjustment::kCompass, header);
  std::string notes = joined(titleBlockNotes(plat.input(), {10, 3, 9, 2}));
  EXPECT_NE(notes.find("Bearings: true, with a declination of 10°30' E\n"), std::string::npos)
      << notes;
  EXPECT_NE(notes.find("Course labels: 3 of 10 left out where they would overlap (the closure "
                       "report gives them all)\n"),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("Station names: 2 of 9 left out where they would overlap\n"),
            std::string::npos)
      << notes;
  plat.plat.grid = "EPSG:2227";
  notes = joined(titleBlockNotes(plat.input(), {}));
  EXPECT_NE(notes.find("Bearings: grid north of EPSG:2227 (observed: true, with a declination of "
                       "10°30' E)\n"),
            std::string::npos)
      << notes;

  // Without pairs there is no loop, hence no courses or areas for the adjustment note to speak of,
  // and it ends after "in the file".
  const Plat open(squareWithSpur(), {}, Adjustment::kNone);
  notes = joined(titleBlockNotes(open.input(), {}));
  EXPECT_NE(notes.find("No loop given (--equate A=B names one): no course labelled\n"),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("Adjustment: none; drawn as in the file\n"), std::string::npos) << notes;
}

TEST(PlatTitleBlock, NamesSixLoopsAndCountsTheRest) {
  SurveyBuilder b;
  b.fix("O", 0, 0);
  Pairs pairs;
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    b.leg("a" + n, "O", 100, static_cast<float>(10 * i));
    b.leg("b" + n, "a" + n, 0, 100);
    // The three shots add up to nothing: north 100 + 0 - 100, east 10i + 100 - 10i - 100. Each c
    // station falls back on O, so all eight loops close exactly and share that one station.
    b.leg("c" + n, "b" + n, -100, static_cast<float>(-10 * i - 100));
    pairs.push_back({"O", "c" + n});
  }
  const Plat plat(b.rows, pairs);
  ASSERT_TRUE(plat.status.ok()) << plat.status.message();
  const std::vector<std::string> notes = titleBlockNotes(plat.input(), {});
  EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                          [](const std::string& n) { return n.starts_with("Loop O=c"); }),
            static_cast<int>(kListedLoops));
  // Eight loops less the six listed leaves two. The leading break shows that the count stands as a
  // note of its own.
  EXPECT_NE(joined(notes).find("\nand 2 more loops (the closure report gives them all)\n"),
            std::string::npos);
}

TEST(PlatTitleBlock, TitleVersionScaleAndADateOnlyWhenGiven) {
  Plat plat(squareWithSpur(), {{"A", "A2"}});
  TitleBlock block = titleBlock(plat.input(), 200, {}, kMeasure);
  EXPECT_TRUE(hasText(block, "LOT.TRV")) << "the file's name when --title gives none";
  EXPECT_TRUE(hasText(block, "Preliminary survey, not a boundary survey"));
  EXPECT_TRUE(hasText(block, "Scale: 1 inch = 200 feet"));
  // At 200 feet to the inch, 400 feet is two inches of bar.
  EXPECT_TRUE(hasText(block, "400 feet")) << "the scale bar's far end";
  // Two string literals joined by the compiler, so TRAVERO_VERSION has to be defined as a quoted
  // string.
  EXPECT_TRUE(hasText(block, "travero-export " TRAVERO_VERSION));
  EXPECT_TRUE(hasText(block, "magnetic north"));
  EXPECT_FALSE(std::any_of(block.texts.begin(), block.texts.end(),
                           [](const PlacedText& t) { return t.text.starts_with("Date"); }));
  for (const PlacedText& t : block.texts) {
    EXPECT_GE(t.origin.x, 0) << t.text;
    // The right edge uses the same measure that the block was laid out with; a different one could
    // report an overrun that is not there.
    EXPECT_LE(t.origin.x + kMeasure.width(t.text, t.size, t.bold), block.width) << t.text;
    EXPECT_LE(t.origin.y, block.height) << t.text;
  }

  EXPECT_EQ(scaleText(60), "1 inch = 60 feet");
  EXPECT_EQ(scaleText(engineersScale(3.5e37)), "1 inch = 4e+37 feet");

  // \a is followed by an ordinary 7; written as \x07, the escape would take in that 7 as another
  // hex digit. Each control character becomes one U+FFFD, while the printable 7 and [2J around
  // them stay.
  plat.plat.title = "Lot\a7\x1B[2J";
  block = titleBlock(plat.input(), 200, {}, kMeasure);
  EXPECT_TRUE(hasText(block, "Lot\uFFFD7\uFFFD[2J")) << "control characters shown harmlessly";

  plat.date = "2024-05-12";
  // The run of 200 x has no space to break at, so it has to be split inside the word. The first
  // line holds "The Hollow Lot,", the next two hold x, and the last of them ends in an ellipsis
  // for what was dropped.
  plat.plat.title = "The Hollow Lot, " + std::string(200, 'x');
  block = titleBlock(plat.input(), 200, {}, kMeasure);
  EXPECT_TRUE(hasText(block, "Date: 2024-05-12"));
  EXPECT_TRUE(hasText(block, "The Hollow Lot,"));
  const auto cut = std::count_if(block.texts.begin(), block.texts.end(),
                                 [](const PlacedText& t) { return t.text.starts_with("xxx"); });
  EXPECT_EQ(cut, 2) << "a long title is cut to three lines";
  EXPECT_TRUE(std::any_of(block.texts.begin(), block.texts.end(),
                          [](const PlacedText& t) { return t.text.ends_with("x\u2026"); }));
}

}  // namespace
}  // namespace travero
