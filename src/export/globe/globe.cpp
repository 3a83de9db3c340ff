// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/globe.h"

#include <proj.h>

#include <cmath>
#include <numbers>

#include "export/export_status.h"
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
  void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
struct ObjectFree {
  void operator()(PJ* p) const { proj_destroy(p); }
};
using ContextHandle = std::unique_ptr<PJ_CONTEXT, ContextFree>;
using ObjectHandle = std::unique_ptr<PJ, ObjectFree>;

}  // namespace

struct Globe::Proj {
  std::string message;  // declared first: the context writes into it to the end
  ContextHandle context;
  ObjectHandle transformation;

  std::string reason(const std::string& fallback) const {
    int error = proj_context_errno(context.get());
    if (!message.empty()) return message;
    if (error != 0) return proj_context_errno_string(context.get(), error);
    return fallback;
  }
};

Globe::Globe(std::unique_ptr<Proj> proj, AxisUnit unit)
    : proj_(std::move(proj)), unit_(std::move(unit)) {}
Globe::Globe(Globe&&) noexcept = default;
Globe& Globe::operator=(Globe&&) noexcept = default;
Globe::~Globe() = default;

Status Globe::create(const std::string& source, std::optional<Globe>& globe) {
  auto proj = std::make_unique<Proj>();
  proj->context.reset(proj_context_create());
  if (!proj->context) return exportFailure("PROJ could not start");
  proj_log_func(proj->context.get(), &proj->message, keepMessage);
  PJ_CONTEXT* c = proj->context.get();
  ObjectHandle crs(proj_create(c, source.c_str()));
  if (!crs) {
    return exportFailure("PROJ does not know this coordinate system: " + proj->reason("unknown"));
  }
  PJ_TYPE type = proj_get_type(crs.get());
  if (type != PJ_TYPE_PROJECTED_CRS) {
    return exportFailure(
        "not a projected coordinate system (its north and east would not be feet or metres)");
  }
  ObjectHandle cs(proj_crs_get_coordinate_system(c, crs.get()));
  const char* unitName = nullptr;
  AxisUnit unit;
  if (!cs ||
      proj_cs_get_axis_info(c, cs.get(), 0, nullptr, nullptr, nullptr, &unit.metres, &unitName,
                            nullptr, nullptr) == 0 ||
      unitName == nullptr || !(unit.metres > 0)) {
    return exportFailure("PROJ gives no unit for its north and east: " + proj->reason("unknown"));
  }
  unit.name = unitName;
  ObjectHandle raw(proj_create_crs_to_crs(c, source.c_str(), "EPSG:4326", nullptr));
  if (!raw) return exportFailure("PROJ found no way to WGS 84: " + proj->reason("unknown"));
  // Easting first in, longitude first out, whatever the systems' axis order.
  proj->transformation.reset(proj_normalize_for_visualization(c, raw.get()));
  if (!proj->transformation) return exportFailure(proj->reason("PROJ could not order the axes"));
  globe = Globe(std::move(proj), std::move(unit));
  return {};
}

Status Globe::forCrs(const std::string& crs, std::optional<Globe>& globe) {
  return create(crs, globe);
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
  return create(originPlaneDefinition(latitude, longitude, originEast, originNorth), globe);
}

Status Globe::place(double east, double north, LonLat& place) const {
  proj_->message.clear();
  proj_errno_reset(proj_->transformation.get());
  PJ_COORD in = proj_coord(east, north, 0, 0);
  PJ_COORD out = proj_trans(proj_->transformation.get(), PJ_FWD, in);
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
  PJ_COORD up = proj_trans(proj_->transformation.get(), PJ_INV,
                           proj_coord(here.longitude, here.latitude + kStep, 0, 0));
  if (!std::isfinite(up.xy.x) || !std::isfinite(up.xy.y)) {
    return exportFailure(proj_->reason("PROJ cannot give the meridian there"));
  }
  degrees = std::atan2(up.xy.x - east, up.xy.y - north) * 180 / std::numbers::pi;
  return {};
}

}  // namespace travero
