// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/globe.h"

#include <cmath>
#include <numbers>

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
};

Globe::Globe(std::unique_ptr<Proj> proj) : proj_(std::move(proj)) {}
Globe::Globe(Globe&&) noexcept = default;
Globe& Globe::operator=(Globe&&) noexcept = default;
Globe::~Globe() = default;

Status Globe::create(const std::string& source, std::optional<Globe>& globe, std::string* note) {
  auto proj = std::make_unique<Proj>();
  Status loaded = loadProj(proj->f);
  if (!loaded.ok()) return loaded;
  const ProjFunctions& f = proj->f;
  proj->context = ContextHandle(f.context_create(), ContextFree{f.context_destroy});
  if (!proj->context) return exportFailure("PROJ could not start");
  f.log_func(proj->context.get(), &proj->message, keepMessage);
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
  if (note != nullptr) {
    ObjectHandle cs = proj->object(f.crs_get_coordinate_system(c, crs.get()));
    const char* unit = nullptr;
    if (cs &&
        f.cs_get_axis_info(c, cs.get(), 0, nullptr, nullptr, nullptr, nullptr, &unit, nullptr,
                           nullptr) != 0 &&
        unit != nullptr && std::string(unit).find("foot") == std::string::npos) {
      *note =
          "its unit is the " + std::string(unit) + ", so north and east are taken as " + unit + "s";
    }
  }
  ObjectHandle raw = proj->object(f.create_crs_to_crs(c, source.c_str(), "EPSG:4326", nullptr));
  if (!raw) return exportFailure("PROJ found no way to WGS 84: " + proj->reason("unknown"));
  // Easting first in, longitude first out, whatever the systems' axis order.
  proj->transformation = proj->object(f.normalize_for_visualization(c, raw.get()));
  if (!proj->transformation) return exportFailure(proj->reason("PROJ could not order the axes"));
  globe = Globe(std::move(proj));
  return {};
}

Status Globe::forCrs(const std::string& crs, std::optional<Globe>& globe, std::string& note) {
  return create(crs, globe, &note);
}

std::string originPlaneDefinition(double latitude, double longitude, double originEast,
                                  double originNorth) {
  // PROJ takes the false easting and northing in metres whatever +units says.
  return "+proj=aeqd +lat_0=" + plainText(latitude) + " +lon_0=" + plainText(longitude) +
         " +x_0=" + plainText(originEast * kMetresPerFoot) +
         " +y_0=" + plainText(originNorth * kMetresPerFoot) + " +datum=WGS84 +units=ft +type=crs";
}

Status Globe::forOrigin(double latitude, double longitude, double originEast, double originNorth,
                        std::optional<Globe>& globe) {
  return create(originPlaneDefinition(latitude, longitude, originEast, originNorth), globe,
                nullptr);
}

Status Globe::place(double east, double north, LonLat& place) const {
  proj_->message.clear();
  proj_->f.errno_reset(proj_->transformation.get());
  PJ_COORD out = proj_->f.trans(proj_->transformation.get(), PJ_FWD, coordinate(east, north));
  if (!std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi)) {
    return exportFailure(proj_->reason("PROJ cannot place it on the globe"));
  }
  place = LonLat{out.xy.x, out.xy.y};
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
