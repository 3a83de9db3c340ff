// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/svg_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace travero {

namespace {

constexpr double kPictureSize = 1000;     // pixels on the longer side, at least
constexpr double kLargestPicture = 4096;  // and at most
constexpr double kShotPixels = 20;        // the median shot, where the picture allows
// Against the median shot: a mark's radius, a shot's stroke, a label's size.
constexpr double kMark = 0.05;
constexpr double kStroke = 0.015;
constexpr double kFont = 0.15;

// Characters of a UTF-8 text, continuation bytes not counted.
double characters(const std::string& text) {
  return static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

struct Box {
  double left, top, right, bottom;  // y south, as the picture has it
  bool covers(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// With its white halo.
Box labelBox(const ExportStation& s, const SvgSizes& sizes) {
  const double x = s.east + sizes.labelOffset;
  const double baseline = -s.north - sizes.labelOffset;
  const double halo = sizes.labelHalo / 2;
  return {x - halo, baseline - sizes.fontSize - halo, s.east + labelReach(s.nameText, sizes) + halo,
          baseline + 0.25 * sizes.fontSize + halo};
}

Box markBox(const ExportStation& s, const SvgSizes& sizes) {
  const double r = sizes.markRadius;
  return {s.east - r, -s.north - r, s.east + r, -s.north + r};
}

// Boxes by the cells of a grid that they touch.
class BoxGrid {
 public:
  BoxGrid(double cell, size_t boxes) : cell_(std::max(cell, 1e-9)) {
    boxes_.reserve(boxes);
    cells_.reserve(boxes);
  }

  bool coversAny(const Box& box) const {
    return anyCell(box, [&](int64_t key) {
      auto found = cells_.find(key);
      if (found == cells_.end()) return false;
      return std::any_of(found->second.begin(), found->second.end(),
                         [&](size_t other) { return box.covers(boxes_[other]); });
    });
  }
  void add(const Box& box) {
    const size_t index = boxes_.size();
    boxes_.push_back(box);
    anyCell(box, [&](int64_t key) {
      cells_[key].push_back(index);
      return false;
    });
  }

 private:
  // Whether `visit` is true for a cell the box touches, the cells visited
  // in turn until it is.
  template <typename Visit>
  bool anyCell(const Box& box, Visit visit) const {
    // Kept within what a cell number can hold, for coordinates of any size.
    auto cellOf = [this](double v) {
      return static_cast<int64_t>(std::clamp(std::floor(v / cell_), -1e15, 1e15));
    };
    for (int64_t x = cellOf(box.left); x <= cellOf(box.right); ++x) {
      for (int64_t y = cellOf(box.top); y <= cellOf(box.bottom); ++y) {
        if (visit(x * 1000003 + y)) return true;
      }
    }
    return false;
  }

  double cell_;
  std::vector<Box> boxes_;
  std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

}  // namespace

double medianShotLength(const ExportStations& stations) {
  std::vector<double> lengths;
  for (const ExportStation& s : stations) {
    if (s.kind != StationKind::kShot) continue;
    const ExportStation& from = stations[static_cast<size_t>(s.fromRow)];
    const double length = std::hypot(s.north - from.north, s.east - from.east);
    if (length > 0) lengths.push_back(length);
  }
  if (lengths.empty()) return 0;
  auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
  std::nth_element(lengths.begin(), middle, lengths.end());
  return *middle;
}

SvgSizes svgSizes(const ExportStations& stations, const PlanExtents& extents) {
  const double median = medianShotLength(stations);
  // A small survey's unit: what the picture's size allows to read.
  const double unit = extents.size / 100;
  SvgSizes sizes;
  const double wanted = median > 0 ? kShotPixels / median : 0;
  sizes.pixelsPerFoot =
      std::clamp(wanted, kPictureSize / extents.size, kLargestPicture / extents.size);
  const double pixel = 1 / sizes.pixelsPerFoot;
  const double fromShots = median > 0 ? median : extents.size;
  // At least a pixel or so where the shots leave room: a mark never covers
  // more than two fifths of a median leg.
  sizes.markRadius =
      std::max(std::min(kMark * fromShots, 0.8 * unit), std::min(1.5 * pixel, 0.2 * fromShots));
  sizes.shotStroke =
      std::max(std::min(kStroke * fromShots, 0.3 * unit), std::min(0.75 * pixel, 0.05 * fromShots));
  sizes.fontSize = std::min(kFont * fromShots, 2.5 * unit);
  sizes.labelOffset = 1.5 * sizes.markRadius;
  sizes.labelHalo = 0.2 * sizes.fontSize;
  return sizes;
}

double labelReach(const std::string& name, const SvgSizes& sizes) {
  return sizes.labelOffset + 0.6 * sizes.fontSize * characters(name);
}

std::vector<bool> labelsShown(const ExportStations& stations, const SvgSizes& sizes) {
  BoxGrid placed(sizes.fontSize, 2 * stations.size());
  // Every mark first: a label never hides one, drawn before it or after.
  for (const ExportStation& s : stations) placed.add(markBox(s, sizes));
  std::vector<bool> shown(stations.size(), false);
  for (size_t i = 0; i < stations.size(); ++i) {
    const Box box = labelBox(stations[i], sizes);
    if (!std::isfinite(box.left) || !std::isfinite(box.top) || placed.coversAny(box)) continue;
    shown[i] = true;
    placed.add(box);
  }
  return shown;
}

}  // namespace travero
