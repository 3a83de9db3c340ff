// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/svg_format.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "export/formats/plan_extents.h"
#include "export/formats/svg_layout.h"
#include "export/station_runs.h"
#include "export/text/number_format.h"
#include "export/text/xml_text.h"

namespace travero {

namespace {

// Numbers of the drawing's own furniture, rounded to a thousandth of the
// unit u in which it is measured.
class Furniture {
 public:
  // The number of decimals comes from the size of the unit: 3 for a unit of 5, 1 for 250, 5 for
  // 0.05. The last digit is thus never coarser than a thousandth of the unit, within the clamp of
  // 0 to 15 decimals. The unit must be above zero, as its logarithm is taken.
  explicit Furniture(double unit)
      : unit_(unit),
        decimals_(std::clamp(3 - static_cast<int>(std::floor(std::log10(unit))), 0, 15)) {}
  double unit() const { return unit_; }
  std::string operator()(double value) const { return fixedText(value, decimals_); }

 private:
  double unit_;
  int decimals_;
};

// The parts one after another. (Appended: g++ 12 at -O3 takes a chain of
// "M" + text + ... for an overlapping copy and warns.)
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

// The value goes in unescaped, so this is for numbers already formatted; survey text goes through
// appendTextAttribute.
std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// ` name="value"`, the value a number or a text to escape.
void openAttribute(std::string& out, std::string_view name) {
  // Leaves the quote open: the caller appends the value and then the closing quote.
  out += ' ';
  out += name;
  out += "=\"";
}
void appendNumberAttribute(std::string& out, std::string_view name, double value) {
  openAttribute(out, name);
  appendPlain(out, value);
  out += '"';
}
void appendTextAttribute(std::string& out, std::string_view name, std::string_view utf8) {
  openAttribute(out, name);
  appendXmlText(out, utf8);
  out += '"';
}

// `<tag>text</tag>`, the text escaped.
void appendTextElement(std::string& out, std::string_view tag, std::string_view utf8) {
  out += '<';
  out += tag;
  out += '>';
  appendXmlText(out, utf8);
  out += "</";
  out += tag;
  out += '>';
}

// `labelled` runs parallel to the survey's stations, one entry a row, as labelsShown returns it.
void stations(const ExportSurvey& survey, const SvgSizes& sizes, const std::vector<bool>& labelled,
              std::string& out, DocumentOutlet* outlet) {
  // Decimals follow the mark's radius here, not the picture's unit, so that small marks in a large
  // survey keep their digits: a radius of 0.5 gets 4.
  const Furniture f(sizes.markRadius);
  out += "<g id=\"stations\" font-family=\"sans-serif\"" +
         attribute("font-size", f(sizes.fontSize)) + ">\n";
  // The same for every station.
  const std::string mark = attribute("r", f(sizes.markRadius)) + " fill=\"#d00000\"/>";
  // paint-order puts the white stroke beneath the fill; in the default order it would cover the
  // edges of the letters.
  const std::string label = " fill=\"#002f8f\" stroke=\"#ffffff\"" +
                            attribute("stroke-width", f(sizes.labelHalo)) +
                            " paint-order=\"stroke\">";
  const ExportStations& all = survey.stations;
  // Each run is the half-open range from `first` to `last`, and its text must go to `text`, not to
  // `out`.
  appendRuns(out, all.size(), outlet, [&](size_t first, size_t last, std::string& text) {
    for (size_t i = first; i < last; ++i) {
      const ExportStation& s = all[i];
      const double x = s.east;
      // SVG's y grows downwards, so north is negated: a station 120 feet north is drawn at y =
      // -120.
      const double y = -s.north;
      text += "<g class=\"station\"";
      appendTextAttribute(text, "data-name", s.nameText);
      appendTextAttribute(text, "data-from", s.fromText);
      appendTextAttribute(text, "data-remark", s.remarkText);
      text += '>';
      appendTextElement(text, "title", s.nameText);
      if (!s.remarkText.empty()) appendTextElement(text, "desc", s.remarkText);
      text += "<circle class=\"mark\"";
      appendNumberAttribute(text, "cx", x);
      appendNumberAttribute(text, "cy", y);
      text += mark;
      if (labelled[i]) {
        text += "<text";
        // The same anchor as labelBox in svg_layout.cpp, which decides whether labels collide. The
        // two must change together, or labels would overlap where the layout found room.
        appendNumberAttribute(text, "x", x + sizes.labelOffset);
        appendNumberAttribute(text, "y", y - sizes.labelOffset);
        text += label;
        appendXmlText(text, s.nameText);
        text += "</text>";
      }
      text += "</g>\n";
    }
  });
  out += "</g>\n";
}

void shots(const ExportSurvey& survey, const SvgSizes& sizes, std::string& out,
           DocumentOutlet* outlet) {
  out += "<g id=\"shots\" stroke=\"#000000\" stroke-linecap=\"round\"" +
         attribute("stroke-width", Furniture(sizes.shotStroke)(sizes.shotStroke)) + ">\n";
  const ExportStations& all = survey.stations;
  // The callback gets the row of the shot's own station and that of its FROM station; the line
  // runs from FROM to the station.
  appendShotRuns(out, all, outlet, [&all](std::string& text, size_t shot, size_t fromRow) {
    const ExportStation& s = all[shot];
    const ExportStation& from = all[fromRow];
    text += "<line";
    appendNumberAttribute(text, "x1", from.east);
    appendNumberAttribute(text, "y1", -from.north);
    appendNumberAttribute(text, "x2", s.east);
    appendNumberAttribute(text, "y2", -s.north);
    text += "><title>";
    appendXmlText(text, from.nameText);
    text += " to ";
    appendXmlText(text, s.nameText);
    text += "</title></line>\n";
  });
  out += "</g>\n";
}

// A bar of a round length in feet with its left end at (x, y).
void scaleBar(double length, double x, double y, const Furniture& f, std::string& out) {
  // The bar is drawn in user units, which are feet, so its length needs no scaling. With x = 0, y
  // = 0, u = 4 and a length of 100 the path is a tick from -6 down to 0, a line to 100 and a tick
  // back up to -6.
  const double u = f.unit();
  const std::string feet = plainText(length);
  out += "<g id=\"scale-bar\" stroke=\"#000000\"" + attribute("stroke-width", f(0.3 * u)) + ">";
  out += "<path fill=\"none\"" +
         attribute("d", joined({"M", f(x), " ", f(y - 1.5 * u), "V", f(y), "H", f(x + length), "V",
                                f(y - 1.5 * u)})) +
         "/>";
  // Text would inherit the group's black stroke and look bold, hence stroke="none".
  out +=
      "<text stroke=\"none\" fill=\"#000000\" font-family=\"sans-serif\" text-anchor=\"middle\"" +
      attribute("font-size", f(2.5 * u)) + attribute("x", f(x + length / 2)) +
      attribute("y", f(y - 1.2 * u)) + ">" + feet + (length == 1 ? " foot" : " ft") +
      "</text></g>\n";
}

// An arrow pointing north, its foot at (x, y).
void northArrow(double x, double y, const Furniture& f, std::string& out) {
  // The tip is 8 units above the foot, the notch 2 above it and the barbs 1.8 to either side. The
  // N stands on a baseline 9 units up, so the whole takes about 12 units of the band's 22.
  const double u = f.unit();
  out += "<g id=\"north-arrow\">";
  out += "<path fill=\"#000000\"" +
         attribute("d", joined({"M", f(x), " ", f(y - 8 * u), "L", f(x + 1.8 * u), " ", f(y), "L",
                                f(x), " ", f(y - 2 * u), "L", f(x - 1.8 * u), " ", f(y), "Z"})) +
         "/>";
  out += "<text fill=\"#000000\" font-family=\"sans-serif\" text-anchor=\"middle\"" +
         attribute("font-size", f(3 * u)) + attribute("x", f(x)) + attribute("y", f(y - 9 * u)) +
         ">N</text></g>\n";
}

}  // namespace

// The order matters: the extents give the sizes, the sizes decide which labels are shown, and
// those labels decide how far right the picture reaches. All of it must be known before the svg
// tag is written, since with an outlet earlier text may already be gone.
std::string svgDocument(const ExportSurvey& survey, DocumentOutlet* outlet) {
  const PlanExtents e = planExtents(survey.stations);
  const SvgSizes sizes = svgSizes(survey.stations, e);
  const std::vector<bool> labelled = labelsShown(survey.stations, sizes);
  // The picture's furniture (margins, scale bar, north arrow) goes by its
  // size: a hundredth of the survey's extents is its unit.
  const double u = e.size / 100;
  const Furniture f(u);
  const double margin = 8 * u;
  const double band = 22 * u;  // below the plan: scale bar and north arrow
  // A label runs to the right of its mark: the picture reaches past the
  // longest one drawn.
  double right = e.maxEast + margin;
  size_t leftOut = 0;
  for (size_t i = 0; i < survey.stations.size(); ++i) {
    const ExportStation& s = survey.stations[i];
    if (labelled[i]) {
      // The font size is added as spare room, since labelReach only estimates the width of the
      // characters.
      right = std::max(right, s.east + labelReach(s.nameText, sizes) + sizes.fontSize);
    } else {
      ++leftOut;
    }
  }
  double left = e.minEast - margin;
  double width = right - left;
  if (width < 50 * u) {  // room for the bar and the arrow side by side
    // Half of what is lacking goes to the left and, through the larger width, half to the right,
    // so the plan stays centred. With u = 10 and a width of 160, left moves by 170 and the width
    // becomes 500.
    left -= (50 * u - width) / 2;
    width = 50 * u;
  }
  // The top edge is the northernmost station negated, less the margin: 300 north with a margin of
  // 80 gives -380.
  const double top = -e.maxNorth - margin;
  const double height = e.maxNorth - e.minNorth + margin + band;
  // Pixels per foot of the whole picture. The longer side, margins included, gets the pixels that
  // svgSizes planned for the extents alone: with 2 pixels a foot, extents of 500 and a longer side
  // of 650, 1000 / 650 or about 1.54.
  const double pixels = sizes.pixelsPerFoot * e.size / std::max(width, height);

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  reserveDocument(out, 4096 + 384 * survey.stations.size(), outlet);  // a station and its shot
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"" +
         attribute("width", fixedText(width * pixels, 0)) +
         attribute("height", fixedText(height * pixels, 0)) +
         attribute("viewBox", f(left) + " " + f(top) + " " + f(width) + " " + f(height)) + ">\n";
  out += "<title>" + xmlText(survey.title);
  if (leftOut > 0) {
    out += " (" + std::to_string(leftOut) + " of " + std::to_string(survey.stations.size()) +
           " station labels left out where they would cover others)";
  }
  out += "</title>\n";
  out +=
      "<desc>Plan of the survey, north up; one unit is one foot (0.3048 m), x east and y "
      "south.</desc>\n";
  out += "<rect fill=\"#ffffff\"" + attribute("x", f(left)) + attribute("y", f(top)) +
         attribute("width", f(width)) + attribute("height", f(height)) + "/>\n";
  // Later elements cover earlier ones: shots go first so that marks and labels lie on top of the
  // lines.
  shots(survey, sizes, out, outlet);
  stations(survey, sizes, labelled, out, outlet);
  // Common foot of the bar and the arrow, 4 units above the lower edge and so 18 below the
  // southernmost station.
  const double bottom = top + height - 4 * u;
  scaleBar(roundLength(e.size / 4), left + margin, bottom, f, out);
  northArrow(left + width - margin, bottom, f, out);
  out += "</svg>\n";
  return out;
}

}  // namespace travero
