// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing's entities and their groups, laid out as dxflib's ASCII
// writer lays them out: a POINT, a TEXT and a LINE as DL_Dxf::writePoint,
// writeText and writeLine write them (in the 2000 format, with the
// attributes the exporter gives every entity: its layer, colour and line
// type BYLAYER, width 0, line type scale 1), and a group as the writer's
// dxfString writes one. A drawing of thirty thousand stations holds
// millions of groups, and dxflib writes each through a virtual call and a
// string of its own; here the groups every entity shares are written in
// one piece. tests/export/dxf_entities_test.cpp holds these and dxflib's
// side by side. The handles are the caller's, given out as dxflib's writer
// gives them.
#pragma once

#include <string>
#include <string_view>

namespace travero {

// A group: its code right-aligned in three columns, then its value, each
// on a line of its own.
void appendDxfGroup(std::string& out, int code, std::string_view value);

// A real as a group's value: the shortest plain decimal that reads back,
// with ".0" where that has no point ("2000.0", "1015.05", "-0.0").
std::string dxfRealText(double value);

// A handle as a group's value: upper-case hex digits.
std::string dxfHandleText(unsigned long handle);

// A position in the drawing, its coordinates as dxfRealText writes them.
struct DxfPosition {
  std::string x;
  std::string y;
  std::string z;
};
DxfPosition dxfPosition(double x, double y, double z);

// A TEXT whose insertion and alignment points are both `at`, in the
// standard style, unturned and unscaled, at `height` (dxfRealText).
struct DxfLabel {
  DxfPosition at;
  std::string height;
  std::string text;  // as dxfText writes a drawn text
};

void appendDxfPoint(std::string& out, unsigned long handle, std::string_view layer,
                    const DxfPosition& at);
void appendDxfText(std::string& out, unsigned long handle, std::string_view layer,
                   const DxfLabel& label);
void appendDxfLine(std::string& out, unsigned long handle, std::string_view layer,
                   const DxfPosition& from, const DxfPosition& to);

}  // namespace travero
