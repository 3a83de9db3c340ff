// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/dxf_format.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

#include "export/formats/plan_extents.h"
#include "export/text/dxf_text.h"
#include "export/text/number_format.h"
#include "platform/ascii.h"

namespace travero {

namespace {

constexpr const char* kApplication = "TRAVERO";
constexpr int kFeet = 2;  // $INSUNITS
constexpr size_t kExtendedStringLimit = 255;

std::string hexText(unsigned long value) {
  std::array<char, 32> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16);
  std::string text(buffer.data(), result.ptr);
  for (char& c : text) c = upperAscii(c);
  return text;
}

// dxflib's writers take its file writer; this one keeps the document in a
// string instead, through the group-writing functions dxflib leaves to its
// writer classes. Its file is never opened.
//
// It also mends, as the groups go by, what dxflib leaves out or fixes: the
// objects of the OBJECTS section carry no owner (a CAD program's audit
// repairs each), so while `ownObjects` is on, every object that a
// dictionary written before it names (groups 350 and 360) gets that
// dictionary as its owner (group 330) after its handle; and the values that
// dxflib writes for the active viewport, which the drawing must open on,
// are replaced where `replaceNext` says.
class StringWriter : public DL_WriterA {
 public:
  explicit StringWriter(std::string& out) : DL_WriterA("", DL_VERSION_2000), out_(out) {}

  void ownObjects(bool on) { owning_ = on; }
  // The next group of each code is written with the given value instead.
  void replaceNext(std::map<int, std::string> values) { replacements_ = std::move(values); }

  void dxfReal(int code, double value) const override {
    std::array<char, 400> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    dxfString(code, text);
  }
  void dxfInt(int code, int value) const override { dxfString(code, std::to_string(value)); }
  void dxfHex(int code, int value) const override {
    dxfString(code, hexText(static_cast<unsigned>(value)));
  }
  void dxfString(int code, const char* value) const override {
    dxfString(code, std::string(value));
  }
  void dxfString(int code, const std::string& value) const override {
    auto replacement = replacements_.find(code);
    if (replacement != replacements_.end()) {
      group(code, replacement->second);
      replacements_.erase(replacement);
      return;
    }
    group(code, value);
    if (!owning_) return;
    if (code == 5) {
      object_ = value;
      auto owner = owners_.find(value);
      if (owner != owners_.end()) group(330, owner->second);
    } else if (code == 350 || code == 360) {
      owners_.emplace(value, object_);
    }
  }

 private:
  void group(int code, const std::string& value) const {
    std::string number = std::to_string(code);
    out_.append(number.size() < 3 ? 3 - number.size() : 0, ' ');
    out_ += number;
    out_ += '\n';
    out_ += value;
    out_ += '\n';
  }

  std::string& out_;
  bool owning_ = false;
  // dxflib's writing functions are const: what the writer learns is mutable.
  mutable std::string object_;                         // the handle of the object being written
  mutable std::map<std::string, std::string> owners_;  // handle -> its dictionary's
  mutable std::map<int, std::string> replacements_;
};

// What the drawing covers: the stations, and their labels up and right of
// them, in 3D.
struct DrawingExtents {
  double min[3] = {0, 0, 0};
  double max[3] = {0, 0, 0};
};

DrawingExtents drawingExtents(const std::vector<ExportStation>& stations, double labelHeight) {
  DrawingExtents e;
  bool first = true;
  for (const ExportStation& s : stations) {
    const double point[3] = {s.east, s.north, decimalValue(s.elevation)};
    // A label's reach: its offset, and 0.6 of its height a character.
    const double label = labelHeight * (1.5 + 0.6 * static_cast<double>(s.nameText.size()));
    const double far[3] = {s.east + label, s.north + 1.5 * labelHeight, point[2]};
    for (int axis = 0; axis < 3; ++axis) {
      e.min[axis] = first ? point[axis] : std::min(e.min[axis], point[axis]);
      e.max[axis] = first ? far[axis] : std::max(e.max[axis], far[axis]);
    }
    first = false;
  }
  return e;
}

// Extended data closing the entity just written: one group a text.
void extendedData(StringWriter& w, std::initializer_list<const std::string*> texts) {
  w.dxfString(1001, kApplication);
  for (const std::string* text : texts) {
    w.dxfString(1002, "{");
    for (const std::string& piece : dxfTextPieces(*text, kExtendedStringLimit, DxfTextUse::kData)) {
      w.dxfString(1000, piece);
    }
    w.dxfString(1002, "}");
  }
}

const DL_Attributes onLayer(const std::string& layer) {
  return DL_Attributes(layer, 256, 0, "BYLAYER", 1.0);
}

void header(DL_Dxf& dxf, const DrawingExtents& e, StringWriter& w) {
  dxf.writeHeader(w);
  w.dxfString(9, "$INSUNITS");
  w.dxfInt(70, kFeet);
  w.dxfString(9, "$MEASUREMENT");
  w.dxfInt(70, 0);  // imperial
  w.dxfString(9, "$EXTMIN");
  for (int axis = 0; axis < 3; ++axis) w.dxfReal(10 * (axis + 1), e.min[axis]);
  w.dxfString(9, "$EXTMAX");
  for (int axis = 0; axis < 3; ++axis) w.dxfReal(10 * (axis + 1), e.max[axis]);
  w.sectionEnd();
}

// dxflib's active viewport, centred on the drawing and high enough to show
// it all with a margin (its aspect ratio kept).
void viewport(DL_Dxf& dxf, const DrawingExtents& e, StringWriter& w) {
  constexpr double kAspect = 1.5;  // width over height of the view
  const double width = std::max(e.max[0] - e.min[0], 1.0);
  const double height = std::max({e.max[1] - e.min[1], width / kAspect, 1.0});
  auto real = [](double value) { return fixedText(value, 3); };
  w.replaceNext({{12, real((e.min[0] + e.max[0]) / 2)},
                 {22, real((e.min[1] + e.max[1]) / 2)},
                 {40, real(height * 1.1)},
                 {41, real(kAspect)}});
  dxf.writeVPort(w);
  w.replaceNext({});
}

void tables(DL_Dxf& dxf, const DrawingExtents& e, StringWriter& w) {
  w.sectionTables();
  viewport(dxf, e, w);
  w.tableLinetypes(3);
  dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  w.tableEnd();
  w.tableLayers(3);
  dxf.writeLayer(w, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
  dxf.writeLayer(w, DL_LayerData("STATIONS", 0), DL_Attributes("", 1, 0, "CONTINUOUS", 1.0));
  dxf.writeLayer(w, DL_LayerData("SHOTS", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
  w.tableEnd();
  w.tableStyle(1);
  dxf.writeStyle(w, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  w.tableEnd();
  dxf.writeView(w);
  dxf.writeUcs(w);
  w.tableAppid(2);
  dxf.writeAppid(w, "ACAD");
  dxf.writeAppid(w, kApplication);
  w.tableEnd();
  dxf.writeDimStyle(w, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(w);
  w.tableEnd();
  w.sectionEnd();
}

void blocks(DL_Dxf& dxf, StringWriter& w) {
  w.sectionBlocks();
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, name);
  }
  w.sectionEnd();
}

double labelHeight(const ExportSurvey& survey) {
  return roundLength(planExtents(survey.stations).size / 100);
}

void entities(const ExportSurvey& survey, DL_Dxf& dxf, StringWriter& w) {
  const std::vector<ExportStation>& stations = survey.stations;
  const double height = labelHeight(survey);
  w.sectionEntities();
  for (const ExportStation& s : stations) {
    const double x = s.east;
    const double y = s.north;
    const double z = decimalValue(s.elevation);
    dxf.writePoint(w, DL_PointData(x, y, z), onLayer("STATIONS"));
    extendedData(w, {&s.nameText, &s.fromText, &s.remarkText});
    const double lx = x + height / 2;
    const double ly = y + height / 2;
    dxf.writeText(w,
                  DL_TextData(lx, ly, z, lx, ly, z, height, 1.0, 0, 0, 0, dxfText(s.nameText),
                              "Standard", 0.0),
                  onLayer("STATIONS"));
  }
  for (const ExportStation& s : stations) {
    if (s.kind != StationKind::kShot) continue;
    const ExportStation& from = stations[static_cast<size_t>(s.fromRow)];
    dxf.writeLine(w,
                  DL_LineData(from.east, from.north, decimalValue(from.elevation), s.east, s.north,
                              decimalValue(s.elevation)),
                  onLayer("SHOTS"));
    extendedData(w, {&from.nameText, &s.nameText});
  }
  w.sectionEnd();
}

// dxflib writes $HANDSEED as FFFF, before it knows the handles, which pass
// it in a large survey (a CAD program then hands out a handle twice): the
// seed becomes the handle after the last one used.
void mendHandleSeed(unsigned long next, std::string& out) {
  const std::string key = "  9\n$HANDSEED\n  5\n";
  const size_t at = out.find(key);
  if (at == std::string::npos) return;
  const size_t value = at + key.size();
  out.replace(value, out.find('\n', value) - value, hexText(next));
}

}  // namespace

std::string dxfDocument(const ExportSurvey& survey) {
  std::string out;
  StringWriter w(out);
  DL_Dxf dxf;
  const DrawingExtents extents = drawingExtents(survey.stations, labelHeight(survey));
  header(dxf, extents, w);
  tables(dxf, extents, w);
  blocks(dxf, w);
  entities(survey, dxf, w);
  w.ownObjects(true);
  dxf.writeObjects(w);
  dxf.writeObjectsEnd(w);
  w.ownObjects(false);
  w.dxfEOF();
  mendHandleSeed(w.getNextHandle(), out);
  return out;
}

}  // namespace travero
