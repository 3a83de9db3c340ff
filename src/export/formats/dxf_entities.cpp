// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/dxf_entities.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "export/text/number_format.h"
#include "platform/ascii.h"

namespace travero {

namespace {

// What dxflib's entityAttributes writes after the layer's name for the
// exporter's attributes: colour 256 (BYLAYER), width 0, line type scale 1,
// line type BYLAYER.
constexpr std::string_view kAttributes = " 62\n256\n370\n0\n 48\n1.0\n  6\nBYLAYER\n";

// A value on its line, after the line of its group's code.
void appendValue(std::string& out, std::string_view codeLine, std::string_view value) {
  out += codeLine;
  out += value;
  out += '\n';
}

// The start of an entity: its type, its handle, the entity subclass and
// the attributes on `layer`.
void appendStart(std::string& out, std::string_view type, unsigned long handle,
                 std::string_view layer) {
  appendValue(out, "  0\n", type);
  appendValue(out, "  5\n", dxfHandleText(handle));
  appendValue(out, "100\nAcDbEntity\n  8\n", layer);
  out += kAttributes;
}

// The groups of a position's x, y and z: 10, 20 and 30 for a first point,
// 11, 21 and 31 for a second.
void appendPosition(std::string& out, bool second, const DxfPosition& at) {
  appendValue(out, second ? " 11\n" : " 10\n", at.x);
  appendValue(out, second ? " 21\n" : " 20\n", at.y);
  appendValue(out, second ? " 31\n" : " 30\n", at.z);
}

}  // namespace

void appendDxfGroup(std::string& out, int code, std::string_view value) {
  // The group's lines are made in a buffer and appended in one piece.
  char line[64];
  char* end = line;
  if (code >= 0 && code < 1000) {
    *end++ = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
    *end++ = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
    *end++ = static_cast<char>('0' + code % 10);
  } else {
    end = std::to_chars(line, line + 16, code).ptr;
  }
  *end++ = '\n';
  if (value.size() < static_cast<size_t>(line + sizeof line - end)) {
    end = std::copy(value.begin(), value.end(), end);
    *end++ = '\n';
    out.append(line, static_cast<size_t>(end - line));
    return;
  }
  out.append(line, static_cast<size_t>(end - line));
  out += value;
  out += '\n';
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
  appendPosition(out, false, at);
}

void appendDxfText(std::string& out, unsigned long handle, std::string_view layer,
                   const DxfLabel& label) {
  appendStart(out, "TEXT", handle, layer);
  out += "100\nAcDbText\n";
  appendPosition(out, false, label.at);
  appendValue(out, " 40\n", label.height);
  appendValue(out, "  1\n", label.text);
  // No turn, no scale, the standard style; generation and justification 0.
  out += " 50\n0.0\n 41\n1.0\n  7\nStandard\n 71\n0\n 72\n0\n";
  appendPosition(out, true, label.at);
  out += "100\nAcDbText\n 73\n0\n";
}

void appendDxfLine(std::string& out, unsigned long handle, std::string_view layer,
                   const DxfPosition& from, const DxfPosition& to) {
  appendStart(out, "LINE", handle, layer);
  out += "100\nAcDbLine\n";
  appendPosition(out, false, from);
  appendPosition(out, true, to);
}

}  // namespace travero
