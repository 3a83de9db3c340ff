// SPDX-License-Identifier: GPL-2.0-or-later
// The exporter's DXF entities against dxflib's own, which wrote them before:
// the same points, labels and lines, on the same handles and layers, must
// come out byte for byte alike, for coordinates a survey gives and any
// others.
#include "export/formats/dxf_entities.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "export/text/dxf_text.h"
#include "export/text/number_format.h"

namespace travero {
namespace {

// dxflib's ASCII writer into a string, each group as the exporter wrote it
// with dxflib: the code printed right-aligned in three columns, a real by
// std::to_chars with ".0" where it has no point, a handle in upper-case hex.
class ReferenceWriter : public DL_WriterA {
 public:
  ReferenceWriter() : DL_WriterA("", DL_VERSION_2000) {}
  void setHandle(unsigned long handle) { m_handle = handle; }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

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
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%X", static_cast<unsigned>(value));
    dxfString(code, std::string(buffer.data()));
  }
  void dxfString(int code, const char* value) const override {
    dxfString(code, std::string(value));
  }
  void dxfString(int code, const std::string& value) const override {
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "%3d\n", code);
    text_ += number.data() + value + "\n";
  }

 private:
  mutable std::string text_;
};

DL_Attributes onLayer(const std::string& layer) {
  return DL_Attributes(layer, 256, 0, "BYLAYER", 1.0);
}

// Coordinates as the exporter has them (the decimal values of a survey's
// floats, and those plus half a label's height) and doubles of every kind.
std::vector<double> coordinates() {
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 2000.0, 1e-7, 123456789.125, 1e20, -4.5e-12};
  std::mt19937_64 random(8);
  std::uniform_real_distribution<float> survey(-50'000, 50'000);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 3000; ++i) {
    const double decimal = decimalValue(survey(random));
    values.push_back(decimal);
    values.push_back(decimal + 2.5);
    const double any = std::bit_cast<double>(bits(random));
    if (std::isfinite(any)) values.push_back(any);
  }
  return values;
}

TEST(DxfEntities, PointsLabelsAndLinesAreDxflibs) {
  const std::vector<double> values = coordinates();
  const std::vector<std::string> names = {"S1", "", "caf\xC3\xA9 50%% ^x", std::string(300, 'n')};
  std::mt19937 random(9);
  std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
  std::uniform_int_distribution<unsigned long> handles(0x30, 0xFFFFFF);
  DL_Dxf dxf;
  ReferenceWriter reference;
  int wrong = 0;
  for (int i = 0; i < 3000 && wrong < 5; ++i) {
    const double x = values[pick(random)];
    const double y = values[pick(random)];
    const double z = values[pick(random)];
    const double x2 = values[pick(random)];
    const double height = values[pick(random)];
    const std::string name = dxfText(names[static_cast<size_t>(i) % names.size()]);
    const unsigned long handle = handles(random);
    const std::string layer = i % 2 == 0 ? "STATIONS" : "SHOTS";

    reference.clear();
    reference.setHandle(handle);
    dxf.writePoint(reference, DL_PointData(x, y, z), onLayer(layer));
    dxf.writeText(reference,
                  DL_TextData(x2, y, z, x2, y, z, height, 1.0, 0, 0, 0, name, "Standard", 0.0),
                  onLayer(layer));
    dxf.writeLine(reference, DL_LineData(x, y, z, x2, z, y), onLayer(layer));

    std::string ours;
    const DxfPosition at = dxfPosition(x, y, z);
    appendDxfPoint(ours, handle, layer, at);
    appendDxfText(ours, handle + 1, layer, {dxfPosition(x2, y, z), dxfRealText(height), name});
    appendDxfLine(ours, handle + 2, layer, at, dxfPosition(x2, z, y));
    if (ours != reference.text()) {
      ++wrong;
      ADD_FAILURE() << "at " << x << ", " << y << ", " << z << " (" << x2 << ", height " << height
                    << "), handle " << handle << ":\n"
                    << ours << "\ndxflib:\n"
                    << reference.text();
    }
  }
}

}  // namespace
}  // namespace travero
