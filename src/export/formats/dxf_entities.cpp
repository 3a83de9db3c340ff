// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/dxf_entities.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "export/text/number_format.h"
#include "platform/ascii.h"

namespace travero {

namespace {

// What dxflib's entityAttributes writes after the layer's name for the
// exporter's attributes: colour 256 (BYLAYER), width 0, line type scale 1,
// line type BYLAYER.
constexpr std::string_view kAttributes = "\n 62\n256\n370\n0\n 48\n1.0\n  6\nBYLAYER\n";

// The start of an entity: its type, its handle, the entity subclass and
// the attributes on `layer`.
void appendStart(std::string& out, std::string_view type, unsigned long handle,
                 std::string_view layer) {
  appendDxfGroup(out, 0, type);
  appendDxfGroup(out, 5, dxfHandleText(handle));
  out += "100\nAcDbEntity\n  8\n";
  out += layer;
  out += kAttributes;
}

// Groups `code`, `code` + 10 and `code` + 20: a position's x, y and z.
void appendPosition(std::string& out, int code, const DxfPosition& at) {
  appendDxfGroup(out, code, at.x);
  appendDxfGroup(out, code + 10, at.y);
  appendDxfGroup(out, code + 20, at.z);
}

}  // namespace

void appendDxfGroup(std::string& out, int code, std::string_view value) {
  char number[16];
  const auto digits = static_cast<size_t>(std::to_chars(number, number + 16, code).ptr - number);
  const size_t blanks = digits < 3 ? 3 - digits : 0;
  // Made in place at the end: one growth a group.
  const size_t at = out.size();
  out.resize(at + blanks + digits + 1 + value.size() + 1, ' ');
  char* line = out.data() + at + blanks;
  std::memcpy(line, number, digits);
  line[digits] = '\n';
  std::memcpy(line + digits + 1, value.data(), value.size());
  line[digits + 1 + value.size()] = '\n';
}

std::string dxfRealText(double value) {
  // dxflib's writer kept the sign of a negative zero, which putPlain drops.
  if (value == 0 && std::signbit(value)) return "-0.0";
  char text[kNumberRoom + 2];
  char* end = putPlain(value, text);
  if (std::string_view(text, static_cast<size_t>(end - text)).find('.') == std::string_view::npos) {
    *end++ = '.';
    *end++ = '0';
  }
  return std::string(text, end);
}

std::string dxfHandleText(unsigned long handle) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, handle, 16).ptr;
  for (char* c = text; c != end; ++c) *c = upperAscii(*c);
  return std::string(text, end);
}

DxfPosition dxfPosition(double x, double y, double z) {
  return {dxfRealText(x), dxfRealText(y), dxfRealText(z)};
}

void appendDxfPoint(std::string& out, unsigned long handle, std::string_view layer,
                    const DxfPosition& at) {
  appendStart(out, "POINT", handle, layer);
  out += "100\nAcDbPoint\n";
  appendPosition(out, 10, at);
}

void appendDxfText(std::string& out, unsigned long handle, std::string_view layer,
                   const DxfLabel& label) {
  appendStart(out, "TEXT", handle, layer);
  out += "100\nAcDbText\n";
  appendPosition(out, 10, label.at);
  appendDxfGroup(out, 40, label.height);
  appendDxfGroup(out, 1, label.text);
  // No turn, no scale, the standard style; generation and justification 0.
  out += " 50\n0.0\n 41\n1.0\n  7\nStandard\n 71\n0\n 72\n0\n";
  appendPosition(out, 11, label.at);
  out += "100\nAcDbText\n 73\n0\n";
}

void appendDxfLine(std::string& out, unsigned long handle, std::string_view layer,
                   const DxfPosition& from, const DxfPosition& to) {
  appendStart(out, "LINE", handle, layer);
  out += "100\nAcDbLine\n";
  appendPosition(out, 10, from);
  appendPosition(out, 11, to);
}

}  // namespace travero
