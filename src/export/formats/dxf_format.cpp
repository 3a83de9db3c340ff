#include "export/formats/dxf_format.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <array>
#include <charconv>

#include "export/formats/plan_extents.h"
#include "export/text/dxf_text.h"
#include "export/text/number_format.h"
#include "platform/ascii.h"

namespace travero {

namespace {

constexpr const char* kApplication = "TRAVERO";
constexpr int kFeet = 2;  // $INSUNITS
constexpr size_t kExtendedStringLimit = 255;

// dxflib's writers take its file writer; this one keeps the document in a
// string instead, through the group-writing functions dxflib leaves to its
// writer classes. Its file is never opened.
class StringWriter : public DL_WriterA {
 public:
  explicit StringWriter(std::string& out) : DL_WriterA("", DL_VERSION_2000), out_(out) {}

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
    std::array<char, 16> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                static_cast<unsigned>(value), 16);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text) c = upperAscii(c);
    dxfString(code, text);
  }
  void dxfString(int code, const char* value) const override {
    dxfString(code, std::string(value));
  }
  void dxfString(int code, const std::string& value) const override {
    std::string number = std::to_string(code);
    out_.append(number.size() < 3 ? 3 - number.size() : 0, ' ');
    out_ += number;
    out_ += '\n';
    out_ += value;
    out_ += '\n';
  }

 private:
  std::string& out_;
};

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

void header(DL_Dxf& dxf, StringWriter& w) {
  dxf.writeHeader(w);
  w.dxfString(9, "$INSUNITS");
  w.dxfInt(70, kFeet);
  w.dxfString(9, "$MEASUREMENT");
  w.dxfInt(70, 0);  // imperial
  w.sectionEnd();
}

void tables(DL_Dxf& dxf, StringWriter& w) {
  w.sectionTables();
  dxf.writeVPort(w);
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

void entities(const ExportSurvey& survey, DL_Dxf& dxf, StringWriter& w) {
  const std::vector<ExportStation>& stations = survey.stations;
  const double height = roundLength(planExtents(stations).size / 100);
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

}  // namespace

std::string dxfDocument(const ExportSurvey& survey) {
  std::string out;
  StringWriter w(out);
  DL_Dxf dxf;
  header(dxf, w);
  tables(dxf, w);
  blocks(dxf, w);
  entities(survey, dxf, w);
  dxf.writeObjects(w);
  dxf.writeObjectsEnd(w);
  w.dxfEOF();
  return out;
}

}  // namespace travero
