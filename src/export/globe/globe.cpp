// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/globe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>
#include <thread>

#include "export/export_status.h"
#include "export/globe/proj_library.h"
#include "export/text/number_format.h"
#include "export/units.h"

namespace travero {

namespace {

// PROJ reports failures through its log; the last message is kept here
// rather than printed.
void keepMessage(void* data, int /*level*/, const char* message) {
  *static_cast<std::string*>(data) = message;
}

struct ContextFree {
  decltype(&proj_context_destroy) destroy = nullptr;
  void operator()(PJ_CONTEXT* c) const { destroy(c); }
};
struct ObjectFree {
  decltype(&proj_destroy) destroy = nullptr;
  void operator()(PJ* p) const { destroy(p); }
};
using ContextHandle = std::unique_ptr<PJ_CONTEXT, ContextFree>;
using ObjectHandle = std::unique_ptr<PJ, ObjectFree>;

// A point for proj_trans: two coordinates, the others 0.
PJ_COORD coordinate(double x, double y) {
  PJ_COORD c{};
  c.v[0] = x;
  c.v[1] = y;
  return c;
}

}  // namespace

struct Globe::Proj {
  ProjFunctions f;
  std::string message;  // declared before the context, which writes into it to the end
  ContextHandle context;
  ObjectHandle transformation;

  // A PROJ object, freed with its library's own function.
  ObjectHandle object(PJ* made) const { return ObjectHandle(made, ObjectFree{f.destroy}); }
  std::string reason(const std::string& fallback) const {
    int error = f.context_errno(context.get());
    if (!message.empty()) return message;
    if (error != 0) return f.context_errno_string(context.get(), error);
    return fallback;
  }

  // The library loaded and a context made; the failure in words.
  Status open() {
    Status loaded = loadProj(f);
    if (!loaded.ok()) return loaded;
    context = ContextHandle(f.context_create(), ContextFree{f.context_destroy});
    if (!context) return exportFailure("PROJ could not start");
    f.log_func(context.get(), &message, keepMessage);
    return {};
  }

  // Another context with a copy of the transformation, for another thread;
  // null where PROJ cannot make one.
  std::unique_ptr<Proj> copy() const {
    auto other = std::make_unique<Proj>();
    other->f = f;
    other->context = ContextHandle(f.context_create(), ContextFree{f.context_destroy});
    if (!other->context) return nullptr;
    f.log_func(other->context.get(), &other->message, keepMessage);
    other->transformation = other->object(f.clone(other->context.get(), transformation.get()));
    return other->transformation ? std::move(other) : nullptr;
  }

  Status place(const PlanePosition& point, LonLat& place) {
    message.clear();
    f.errno_reset(transformation.get());
    PJ_COORD out = f.trans(transformation.get(), PJ_FWD, coordinate(point.east, point.north));
    if (!std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi)) {
      return exportFailure(reason("PROJ cannot place it on the globe"));
    }
    place = LonLat{out.xy.x, out.xy.y};
    return {};
  }
};

Globe::Start::Start() : proj_(std::make_unique<Proj>()) {
  try {
    ready_ = std::async(std::launch::async, [proj = proj_.get()] {
      Status opened = proj->open();
      // The database opened on the way to what every globe needs: the
      // system its places are in.
      if (opened.ok()) proj->object(proj->f.create(proj->context.get(), "EPSG:4326"));
      return opened;
    });
  } catch (const std::system_error&) {
    // No thread: the globe opens PROJ itself.
  }
}

Globe::Start::~Start() {
  if (ready_.valid()) ready_.wait();
}

Status Globe::Start::take(std::unique_ptr<Proj>& proj) {
  if (taken_) return exportFailure("PROJ was taken for another globe");
  taken_ = true;
  Status ready = ready_.valid() ? ready_.get() : proj_->open();
  proj = std::move(proj_);
  return ready;
}

Globe::Globe(std::unique_ptr<Proj> proj, AxisUnit unit)
    : proj_(std::move(proj)), unit_(std::move(unit)) {}
Globe::Globe(Globe&&) noexcept = default;
Globe& Globe::operator=(Globe&&) noexcept = default;
Globe::~Globe() = default;

Status Globe::create(const std::string& source, std::optional<Globe>& globe, Start* start) {
  std::unique_ptr<Proj> proj;
  Status opened;
  if (start != nullptr) {
    opened = start->take(proj);
  } else {
    proj = std::make_unique<Proj>();
    opened = proj->open();
  }
  if (!opened.ok()) return opened;
  const ProjFunctions& f = proj->f;
  PJ_CONTEXT* c = proj->context.get();
  ObjectHandle crs = proj->object(f.create(c, source.c_str()));
  if (!crs) {
    return exportFailure("PROJ does not know this coordinate system: " + proj->reason("unknown"));
  }
  PJ_TYPE type = f.get_type(crs.get());
  if (type != PJ_TYPE_PROJECTED_CRS) {
    return exportFailure(
        "not a projected coordinate system (its north and east would not be feet or metres)");
  }
  ObjectHandle cs = proj->object(f.crs_get_coordinate_system(c, crs.get()));
  const char* unitName = nullptr;
  AxisUnit unit;
  if (!cs ||
      f.cs_get_axis_info(c, cs.get(), 0, nullptr, nullptr, nullptr, &unit.metres, &unitName,
                         nullptr, nullptr) == 0 ||
      unitName == nullptr || !(unit.metres > 0)) {
    return exportFailure("PROJ gives no unit for its north and east: " + proj->reason("unknown"));
  }
  unit.name = unitName;
  ObjectHandle raw = proj->object(f.create_crs_to_crs(c, source.c_str(), "EPSG:4326", nullptr));
  if (!raw) return exportFailure("PROJ found no way to WGS 84: " + proj->reason("unknown"));
  // Easting first in, longitude first out, whatever the systems' axis order.
  proj->transformation = proj->object(f.normalize_for_visualization(c, raw.get()));
  if (!proj->transformation) return exportFailure(proj->reason("PROJ could not order the axes"));
  globe = Globe(std::move(proj), std::move(unit));
  return {};
}

Status Globe::forCrs(const std::string& crs, std::optional<Globe>& globe, Start* start) {
  return create(crs, globe, start);
}

std::string originPlaneDefinition(double latitude, double longitude, double originEast,
                                  double originNorth) {
  // PROJ takes the false easting and northing in metres whatever +units says.
  return "+proj=aeqd +lat_0=" + plainText(latitude) + " +lon_0=" + plainText(longitude) +
         " +x_0=" + plainText(originEast * kMetresPerFoot) +
         " +y_0=" + plainText(originNorth * kMetresPerFoot) + " +datum=WGS84 +units=ft +type=crs";
}

Status Globe::forOrigin(double latitude, double longitude, double originEast, double originNorth,
                        std::optional<Globe>& globe, Start* start) {
  return create(originPlaneDefinition(latitude, longitude, originEast, originNorth), globe, start);
}

Status Globe::place(double east, double north, LonLat& place) const {
  return proj_->place({east, north}, place);
}

Status Globe::placeAll(const std::vector<PlanePosition>& points, std::vector<LonLat>& places,
                       size_t& failed) const {
  places.resize(points.size());
  // A slice a thread, of points enough to be worth a thread's start. PROJ's
  // placing (geodesics for --origin) is the dearest step of a format on the
  // globe, so it gets more threads than the formats' runs, though still a
  // bounded few, as the machine is shared.
  constexpr size_t kLeastSlice = 4096;
  constexpr size_t kMostSlices = 8;
  const size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const size_t count =
      std::max<size_t>(1, std::min({points.size() / kLeastSlice, cores, kMostSlices}));
  struct Slice {
    size_t begin = 0;
    size_t end = 0;
    Status outcome;
    size_t failed = 0;
  };
  std::vector<Slice> slices(count);
  for (size_t k = 0; k < count; ++k) {
    slices[k].begin = points.size() * k / count;
    slices[k].end = points.size() * (k + 1) / count;
  }
  auto placeSlice = [&points, &places](Proj& proj, Slice& slice) {
    for (size_t i = slice.begin; i < slice.end; ++i) {
      slice.outcome = proj.place(points[i], places[i]);
      if (!slice.outcome.ok()) {
        slice.failed = i;
        return;
      }
    }
  };
  // The copies are made before any thread uses the transformation. A slice
  // that has no copy, or no thread, is placed here after the first.
  std::vector<std::unique_ptr<Proj>> copies;
  std::vector<std::future<void>> running;
  std::vector<Slice*> here;
  for (size_t k = 1; k < count; ++k) copies.push_back(proj_->copy());
  for (size_t k = 1; k < count; ++k) {
    Proj* copy = copies[k - 1].get();
    try {
      if (copy != nullptr) {
        running.push_back(
            std::async(std::launch::async, placeSlice, std::ref(*copy), std::ref(slices[k])));
        continue;
      }
    } catch (const std::system_error&) {
    }
    here.push_back(&slices[k]);
  }
  placeSlice(*proj_, slices[0]);
  for (Slice* slice : here) placeSlice(*proj_, *slice);
  for (std::future<void>& slice : running) slice.get();
  for (const Slice& slice : slices) {
    if (slice.outcome.ok()) continue;
    failed = slice.failed;
    return slice.outcome;
  }
  return {};
}

Status Globe::trueNorthBearing(double east, double north, double& degrees) const {
  LonLat here;
  Status placed = place(east, north, here);
  if (!placed.ok()) return placed;
  // A step of a metre or so up the meridian, back onto the plane.
  constexpr double kStep = 1e-5;
  PJ_COORD up = proj_->f.trans(proj_->transformation.get(), PJ_INV,
                               coordinate(here.longitude, here.latitude + kStep));
  if (!std::isfinite(up.xy.x) || !std::isfinite(up.xy.y)) {
    return exportFailure(proj_->reason("PROJ cannot give the meridian there"));
  }
  degrees = std::atan2(up.xy.x - east, up.xy.y - north) * 180 / std::numbers::pi;
  return {};
}

}  // namespace travero
