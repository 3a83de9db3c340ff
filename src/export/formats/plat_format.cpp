// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_format.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>

#include "core/program_identity.h"
#include "export/export_status.h"
#include "export/formats/plan_extents.h"
#include "export/formats/plat_fonts.h"
#include "export/formats/plat_layout.h"
#include "export/formats/plat_library.h"
#include "export/formats/plat_title_block.h"

namespace travero {

namespace {

// Widths are in points, the unit of a cairo PDF surface.
constexpr double kBorderWidth = 1.2;
constexpr double kBlockLineWidth = 0.8;
constexpr double kRuleWidth = 0.4;
constexpr double kMarkLineWidth = 0.5;
constexpr double kNeedleTextSize = 6;

// The PDF's bytes, as cairo writes them.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  // cairo's C code calls this, and an exception must not pass through it. Running out of memory is
  // turned into a status instead, which platDocument finds on the surface at the end.
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

// `offset` moves texts whose origins count from the title block's corner; the plan's own texts are
// already in page coordinates and use none.
void drawText(cairo_t* cr, const PlatFonts& fonts, const PlacedText& t, PagePoint offset = {}) {
  cairo().save(cr);
  cairo().set_font_face(cr, fonts.face(t.bold));
  cairo().set_font_size(cr, t.size);
  // Moving comes before turning, so that the text turns about the left end of its baseline; the
  // other way round, the move itself would be turned.
  cairo().translate(cr, offset.x + t.origin.x, offset.y + t.origin.y);
  cairo().rotate(cr, t.angle);
  cairo().move_to(cr, 0, 0);
  cairo().show_text(cr, t.text.c_str());
  cairo().restore(cr);
}

// The stroke is centred on the edge, so half its width falls outside the rectangle: 0.6 points for
// the border.
void strokeRect(cairo_t* cr, const PageRect& r, double width) {
  cairo().set_line_width(cr, width);
  cairo().rectangle(cr, r.left, r.top, r.width(), r.height());
  cairo().stroke(cr);
}

// Each shot is a separate piece of the path, so line joins do not apply where shots meet; the
// round caps close the corners at the stations.
void drawLines(cairo_t* cr, const PlatDrawing& drawing) {
  cairo().set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The spurs first, so that the loops' heavier lines lie over them.
  for (bool loop : {false, true}) {
    cairo().set_line_width(cr, loop ? drawing.loopLineWidth : drawing.spurLineWidth);
    for (const PlatLine& line : drawing.lines) {
      if (line.loop != loop) continue;
      cairo().move_to(cr, line.from.x, line.from.y);
      cairo().line_to(cr, line.to.x, line.to.y);
    }
    cairo().stroke(cr);
  }
}

// A station: a small circle; an assigned one, a triangle, over any other
// station at its place.
void drawMarks(cairo_t* cr, const PlatDrawing& drawing) {
  const double radius = drawing.markRadius;
  // The outline thins along with the mark: 0.5 at the full radius of 1.8, and 0.075 at the finest
  // factor of 0.15, where the radius is 0.27.
  cairo().set_line_width(cr, kMarkLineWidth * radius / kMarkRadius);
  std::vector<PlatMark> marks = drawing.marks;
  // Later marks cover earlier ones, so the assigned stations are moved to the end. A stable
  // partition otherwise keeps the survey's order, so the same survey is drawn in the same
  // sequence.
  std::stable_partition(marks.begin(), marks.end(), [](const PlatMark& m) { return !m.assigned; });
  for (const PlatMark& m : marks) {
    if (m.assigned) {
      // All three corners lie r from the station, at full weight 1.4 * 1.8 = 2.52 points: one
      // straight up, two at 0.866 r to the side and r / 2 down.
      const double r = radius * 1.4;
      cairo().move_to(cr, m.at.x, m.at.y - r);
      cairo().line_to(cr, m.at.x + r * 0.866, m.at.y + r / 2);
      cairo().line_to(cr, m.at.x - r * 0.866, m.at.y + r / 2);
      cairo().close_path(cr);
    } else {
      cairo().new_sub_path(cr);
      cairo().arc(cr, m.at.x, m.at.y, radius, 0, 2 * std::numbers::pi);
    }
    // The white fill hides the ends of the lines beneath, which is why marks are drawn after them.
    // The path is kept for the outline, and the colour must return to black because the texts and
    // title block drawn later rely on it.
    cairo().set_source_rgb(cr, 1, 1, 1);
    cairo().fill_preserve(cr);
    cairo().set_source_rgb(cr, 0, 0, 0);
    cairo().stroke(cr);
  }
}

// Two inches of bar in half-inch fields, every other one filled.
void drawScaleBar(cairo_t* cr, PagePoint at, double length) {
  // `length` is in points and is split into four fields, of which the first and third are filled.
  // The ticks stand at whole inches whatever `length` is, so they meet the bar's middle and end
  // only when it is two inches.
  const double height = 4;
  const int fields = 4;
  const double field = length / fields;
  cairo().set_line_width(cr, 0.5);
  for (int i = 0; i < fields; ++i) {
    cairo().rectangle(cr, at.x + i * field, at.y, field, height);
    if (i % 2 == 0) cairo().fill_preserve(cr);
    cairo().stroke(cr);
  }
  for (int inch = 0; inch <= 2; ++inch) {
    const double x = at.x + inch * kPointsPerInch;
    cairo().move_to(cr, x, at.y - 2);
    cairo().line_to(cr, x, at.y + height + 2);
  }
  cairo().stroke(cr);
}

// An arrow pointing up the sheet, its left half filled; for true north,
// the needle's direction beside it, marked MN.
void drawNorthArrow(cairo_t* cr, const PlatFonts& fonts, const TitleBlock& block,
                    PagePoint offset) {
  // The point (x, y) is the middle of the arrow's base. y grows down the page, so the tip is at y
  // - kArrowLength, and the notch where both halves meet is 7 points above the base.
  const double x = offset.x + block.northArrow.x;
  const double y = offset.y + block.northArrow.y;
  const double half = 5;
  cairo().set_line_width(cr, 0.6);
  cairo().move_to(cr, x, y - kArrowLength);
  cairo().line_to(cr, x - half, y);
  cairo().line_to(cr, x, y - 7);
  cairo().close_path(cr);
  cairo().fill_preserve(cr);
  cairo().stroke(cr);
  cairo().move_to(cr, x, y - kArrowLength);
  cairo().line_to(cr, x + half, y);
  cairo().line_to(cr, x, y - 7);
  cairo().close_path(cr);
  cairo().stroke(cr);
  if (block.north != NorthKind::kTrue) return;
  // The declination is in degrees, positive to the right of north: 10 leans the needle 10 degrees
  // clockwise from straight up, and -10 as far to the left. It starts from the arrow's notch.
  const double angle = block.declination * std::numbers::pi / 180;
  const double length = kArrowLength * 0.6;
  const PagePoint end{x + length * std::sin(angle), y - 7 - length * std::cos(angle)};
  cairo().set_line_width(cr, 0.5);
  cairo().move_to(cr, x, y - 7);
  cairo().line_to(cr, end.x, end.y);
  cairo().stroke(cr);
  const double side = block.declination < 0 ? -1 : 1;
  const double width = fonts.width("MN", kNeedleTextSize, false);
  // Text is set from its left end, so on the left side its own width is taken off too, leaving 2
  // points between the needle's tip and the letters either way. A declination of 0 puts it on the
  // right.
  drawText(cr, fonts,
           {"MN", {end.x + (side > 0 ? 2 : -2 - width), end.y + 3}, 0, kNeedleTextSize, false});
}

// Strokes only the left and top sides of `rect`. The rules, texts, bar and arrow are all placed
// from its top left corner, so the block can be moved as a whole by changing `rect`.
void drawTitleBlock(cairo_t* cr, const PlatFonts& fonts, const TitleBlock& block,
                    const PageRect& rect) {
  cairo().set_line_width(cr, kBlockLineWidth);
  cairo().move_to(cr, rect.left, rect.bottom);
  cairo().line_to(cr, rect.left, rect.top);
  cairo().line_to(cr, rect.right, rect.top);
  cairo().stroke(cr);
  cairo().set_line_width(cr, kRuleWidth);
  for (double y : block.rules) {
    cairo().move_to(cr, rect.left, rect.top + y);
    cairo().line_to(cr, rect.right, rect.top + y);
  }
  cairo().stroke(cr);
  const PagePoint offset{rect.left, rect.top};
  for (const PlacedText& t : block.texts) drawText(cr, fonts, t, offset);
  drawScaleBar(cr, {offset.x + block.scaleBar.x, offset.y + block.scaleBar.y},
               block.scaleBarLength);
  drawNorthArrow(cr, fonts, block, offset);
}

// The most the title block can have to say: every label left out.
LabelCounts everyLabelLeftOut(const FormatInput& input) {
  // An upper bound on what drawPlat counts: a shot shared by two loops is counted twice here but
  // labelled once there, and stations without a name are included here but not there.
  size_t courses = 0;
  for (const LoopClosure& loop : input.closure.loops) courses += loop.courses.size();
  const int names = static_cast<int>(input.survey.stations.size());
  return {static_cast<int>(courses), static_cast<int>(courses), names, names};
}

}  // namespace

// Fills `document` with the PDF. After a failure it may be unchanged or hold only part of one, so
// it is to be used only when the status is ok.
Status platDocument(const FormatInput& input, std::string& document) {
  std::unique_ptr<PlatFonts> fonts;
  // The fonts come first because both the title block and drawPlat measure their texts with them.
  if (Status loaded = PlatFonts::load(fonts); !loaded.ok()) return loaded;
  // The block is measured at its fullest, so that the plan keeps clear of
  // it whatever the labels come to.
  const TitleBlock fullest = titleBlock(input, 1, everyLabelLeftOut(input), *fonts);
  // The scale comes out of this layout, which itself needs the block's size; that is why the block
  // above is made with a scale of 1, only to be measured, and made again below with the real scale
  // and label counts.
  const SheetLayout sheet =
      layoutSheet(paperSize(input.plat.paper), planExtents(input.survey.stations), fullest.width,
                  fullest.height);
  const PlatDrawing drawing = drawPlat(input, sheet, *fonts);
  const TitleBlock block = titleBlock(input, sheet.feetPerInch, drawing.counts, *fonts);
  // The final block is set against the lower right corner of the room kept for it. If 120 points
  // of height were kept and it needs 100, its top edge lies 20 points lower.
  const PageRect blockRect{sheet.titleBlock.right - block.width,
                           sheet.titleBlock.bottom - block.height, sheet.titleBlock.right,
                           sheet.titleBlock.bottom};

  // append only adds to the string, so anything left in it would stand before the PDF's header.
  document.clear();
  // Owned here, so that a failure part way (memory for the drawing's own
  // lists) lets them go; the drawing is done before the surface finishes.
  const std::unique_ptr<cairo_surface_t, decltype(PlatLibrary::surface_destroy)> surface(
      cairo().pdf_surface_create_for_stream(append, &document, sheet.width, sheet.height),
      cairo().surface_destroy);
  const std::string title = platTitle(input);
  cairo().pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  const std::string creator = "travero-export " + std::string(kProgramVersion);
  cairo().pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  // cairo dates the file now unless told otherwise; an empty date leaves
  // the date out.
  cairo().pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                   input.date.c_str());
  {
    // The inner scope ends the context before the surface is finished, as nothing can be drawn on
    // it afterwards.
    const std::unique_ptr<cairo_t, decltype(PlatLibrary::destroy)> context(
        cairo().create(surface.get()), cairo().destroy);
    cairo_t* cr = context.get();
    cairo().set_source_rgb(cr, 0, 0, 0);
    cairo().set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeRect(cr, sheet.border, kBorderWidth);
    drawLines(cr, drawing);
    drawMarks(cr, drawing);
    for (const PlacedText& t : drawing.texts) drawText(cr, *fonts, t);
    drawTitleBlock(cr, *fonts, block, blockRect);
  }
  // Finishing writes out the rest of the PDF through append, so the status is read only after it.
  // Errors stay on the surface, so this one check also finds a write that failed earlier.
  cairo().surface_finish(surface.get());
  const cairo_status_t status = cairo().surface_status(surface.get());
  if (status == CAIRO_STATUS_NO_MEMORY) return systemFailure(memoryFailure());
  if (status != CAIRO_STATUS_SUCCESS) {
    return exportFailure(std::string("the plat could not be drawn: ") +
                         cairo().status_to_string(status));
  }
  return {};
}

}  // namespace travero
