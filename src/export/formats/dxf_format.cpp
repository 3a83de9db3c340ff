// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/dxf_format.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <utility>

#include "export/formats/dxf_entities.h"
#include "export/formats/plan_extents.h"
#include "export/station_runs.h"
#include "export/text/dxf_text.h"
#include "export/text/number_format.h"

namespace travero {

namespace {

constexpr const char* kApplication = "TRAVERO";
constexpr int kFeet = 2;  // $INSUNITS
constexpr size_t kExtendedStringLimit = 255;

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

  void dxfReal(int code, double value) const override { write(code, dxfRealText(value)); }
  void dxfInt(int code, int value) const override {
    char text[16];
    write(code,
          std::string_view(text, static_cast<size_t>(
                                     std::to_chars(text, text + sizeof text, value).ptr - text)));
  }
  void dxfHex(int code, int value) const override {
    write(code, dxfHandleText(static_cast<unsigned>(value)));
  }
  void dxfString(int code, const char* value) const override { write(code, value); }
  void dxfString(int code, const std::string& value) const override { write(code, value); }

  // The first of `count` handles, for entities written without dxflib
  // (dxf_entities.h).
  unsigned long takeHandles(unsigned long count) {
    const unsigned long first = m_handle;
    m_handle += count;
    return first;
  }

 private:
  // Every group dxflib writes goes through here.
  void write(int code, std::string_view value) const {
    if (!replacements_.empty()) {
      auto replacement = replacements_.find(code);
      if (replacement != replacements_.end()) {
        appendDxfGroup(out_, code, replacement->second);
        replacements_.erase(replacement);
        return;
      }
    }
    appendDxfGroup(out_, code, value);
    if (!owning_) return;
    if (code == 5) {
      object_ = value;
      auto owner = owners_.find(object_);
      if (owner != owners_.end()) appendDxfGroup(out_, 330, owner->second);
    } else if (code == 350 || code == 360) {
      owners_.emplace(value, object_);
    }
  }

  std::string& out_;
  bool owning_ = false;
  // dxflib's writing functions are const: what the writer learns is mutable.
  mutable std::string object_;  // the handle of the object being written
  mutable std::map<std::string, std::string, std::less<>> owners_;  // handle -> its dictionary's
  mutable std::map<int, std::string> replacements_;
};

// What the drawing covers: the stations, and their labels up and right of
// them, in 3D.
struct DrawingExtents {
  double min[3] = {0, 0, 0};
  double max[3] = {0, 0, 0};
};

// Each station's elevation as the drawing has it: the decimal its float
// stands for (decimalValue), found once.
std::vector<double> heightsOf(const ExportStations& stations) {
  std::vector<double> heights;
  heights.reserve(stations.size());
  for (const ExportStation& s : stations) heights.push_back(decimalValue(s.elevation));
  return heights;
}

DrawingExtents drawingExtents(const ExportStations& stations, const std::vector<double>& heights,
                              double labelHeight) {
  DrawingExtents e;
  bool first = true;
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    const double point[3] = {s.east, s.north, heights[i]};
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

// Extended data closing the entity just written: one group a text
// (group 1000 between groups 1002 "{" and "}"), laid out as dxflib's
// writer lays out groups (appendDxfGroup).
void extendedData(std::string& out, std::initializer_list<const std::string*> texts) {
  out += "1001\n";
  out += kApplication;
  out += '\n';
  for (const std::string* text : texts) {
    out += "1002\n{\n";
    // Most texts fit one string; a longer one is cut where no escape is.
    const std::string whole = dxfText(*text, DxfTextUse::kData);
    if (whole.size() <= kExtendedStringLimit) {
      appendDxfGroup(out, 1000, whole);
    } else {
      for (const std::string& piece :
           dxfTextPieces(*text, kExtendedStringLimit, DxfTextUse::kData)) {
        appendDxfGroup(out, 1000, piece);
      }
    }
    out += "1002\n}\n";
  }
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

// The handles the entities take: a point and a label a station, a line a
// shot.
unsigned long entityHandles(const ExportStations& stations) {
  const auto shots = std::count_if(stations.begin(), stations.end(), [](const ExportStation& s) {
    return s.kind == StationKind::kShot;
  });
  return 2 * stations.size() + static_cast<unsigned long>(shots);
}

// The stations' points and labels on layer STATIONS, then the shots'
// lines on layer SHOTS, each with its extended data; in runs, each run's
// entities on the handles that the order of all gives them.
void entities(const ExportSurvey& survey, const std::vector<double>& heights, StringWriter& w,
              std::string& out, DocumentOutlet* outlet) {
  const ExportStations& stations = survey.stations;
  const double height = labelHeight(survey);
  const std::string heightText = dxfRealText(height);
  w.sectionEntities();
  // A point and a label a station, then a line a shot.
  const unsigned long first = w.takeHandles(entityHandles(stations));
  std::vector<unsigned long> lineHandles(stations.size());
  unsigned long next = first + 2 * stations.size();
  for (size_t i = 0; i < stations.size(); ++i) {
    if (stations[i].kind == StationKind::kShot) lineHandles[i] = next++;
  }
  // Each station's position as text, made once: its point, its label and
  // its shots share it.
  std::vector<DxfPosition> positions(stations.size());
  appendRuns(out, stations.size(), outlet, [&](size_t begin, size_t end, std::string& text) {
    for (size_t i = begin; i < end; ++i) {
      const ExportStation& s = stations[i];
      const DxfPosition& at = positions[i] = dxfPosition(s.east, s.north, heights[i]);
      appendDxfPoint(text, first + 2 * i, "STATIONS", at);
      extendedData(text, {&s.nameText, &s.fromText, &s.remarkText});
      const DxfLabel label{
          {dxfRealText(s.east + height / 2), dxfRealText(s.north + height / 2), at.z},
          heightText,
          dxfText(s.nameText)};
      appendDxfText(text, first + 2 * i + 1, "STATIONS", label);
    }
  });
  appendShotRuns(out, stations, outlet, [&](std::string& text, size_t i, size_t from) {
    appendDxfLine(text, lineHandles[i], "SHOTS", positions[from], positions[i]);
    extendedData(text, {&stations[from].nameText, &stations[i].nameText});
  });
  w.sectionEnd();
}

// The handles dxflib's objects take, counted on a writer of their own.
unsigned long objectHandles() {
  std::string scratch;
  StringWriter w(scratch);
  DL_Dxf dxf;
  const unsigned long first = w.getNextHandle();
  dxf.writeObjects(w);
  dxf.writeObjectsEnd(w);
  return w.getNextHandle() - first;
}

// dxflib writes $HANDSEED as FFFF, before it knows the handles, which pass
// it in a large survey (a CAD program then hands out a handle twice): the
// seed becomes the handle after the last one the drawing uses, reckoned
// before the entities go out.
void mendHandleSeed(unsigned long next, std::string& out) {
  const std::string key = "  9\n$HANDSEED\n  5\n";
  const size_t at = out.find(key);
  if (at == std::string::npos) return;
  const size_t value = at + key.size();
  out.replace(value, out.find('\n', value) - value, dxfHandleText(next));
}

}  // namespace

std::string dxfDocument(const ExportSurvey& survey, DocumentOutlet* outlet) {
  std::string out;
  reserveDocument(out, 16384 + 768 * survey.stations.size(), outlet);  // what a station takes
  StringWriter w(out);
  DL_Dxf dxf;
  const std::vector<double> heights = heightsOf(survey.stations);
  const DrawingExtents extents = drawingExtents(survey.stations, heights, labelHeight(survey));
  header(dxf, extents, w);
  tables(dxf, extents, w);
  blocks(dxf, w);
  mendHandleSeed(w.getNextHandle() + entityHandles(survey.stations) + objectHandles(), out);
  entities(survey, heights, w, out, outlet);
  w.ownObjects(true);
  dxf.writeObjects(w);
  dxf.writeObjectsEnd(w);
  w.ownObjects(false);
  w.dxfEOF();
  return out;
}

}  // namespace travero
