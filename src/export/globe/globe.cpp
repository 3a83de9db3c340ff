#include "export/globe/globe.h"

#include <proj.h>

#include <cmath>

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

Globe::Globe(std::unique_ptr<Proj> proj) : proj_(std::move(proj)) {}
Globe::Globe(Globe&&) noexcept = default;
Globe& Globe::operator=(Globe&&) noexcept = default;
Globe::~Globe() = default;

std::optional<Globe> Globe::create(const std::string& source, std::string& failure,
                                   std::string* note) {
  auto proj = std::make_unique<Proj>();
  proj->context.reset(proj_context_create());
  if (!proj->context) {
    failure = "PROJ could not start";
    return std::nullopt;
  }
  proj_log_func(proj->context.get(), &proj->message, keepMessage);
  PJ_CONTEXT* c = proj->context.get();
  ObjectHandle crs(proj_create(c, source.c_str()));
  if (!crs) {
    failure = "PROJ does not know this coordinate system: " + proj->reason("unknown");
    return std::nullopt;
  }
  PJ_TYPE type = proj_get_type(crs.get());
  if (type != PJ_TYPE_PROJECTED_CRS) {
    failure = "not a projected coordinate system (its north and east would not be feet or metres)";
    return std::nullopt;
  }
  if (note != nullptr) {
    ObjectHandle cs(proj_crs_get_coordinate_system(c, crs.get()));
    const char* unit = nullptr;
    if (cs &&
        proj_cs_get_axis_info(c, cs.get(), 0, nullptr, nullptr, nullptr, nullptr, &unit, nullptr,
                              nullptr) != 0 &&
        unit != nullptr && std::string(unit).find("foot") == std::string::npos) {
      *note =
          "its unit is the " + std::string(unit) + ", so north and east are taken as " + unit + "s";
    }
  }
  ObjectHandle raw(proj_create_crs_to_crs(c, source.c_str(), "EPSG:4326", nullptr));
  if (!raw) {
    failure = "PROJ found no way to WGS 84: " + proj->reason("unknown");
    return std::nullopt;
  }
  // Easting first in, longitude first out, whatever the systems' axis order.
  proj->transformation.reset(proj_normalize_for_visualization(c, raw.get()));
  if (!proj->transformation) {
    failure = proj->reason("PROJ could not order the axes");
    return std::nullopt;
  }
  return Globe(std::move(proj));
}

std::optional<Globe> Globe::forCrs(const std::string& crs, std::string& failure,
                                   std::string& note) {
  return create(crs, failure, &note);
}

std::string originPlaneDefinition(double latitude, double longitude, double originEast,
                                  double originNorth) {
  // PROJ takes the false easting and northing in metres whatever +units says.
  return "+proj=aeqd +lat_0=" + plainText(latitude) + " +lon_0=" + plainText(longitude) +
         " +x_0=" + plainText(originEast * kMetresPerFoot) +
         " +y_0=" + plainText(originNorth * kMetresPerFoot) + " +datum=WGS84 +units=ft +type=crs";
}

std::optional<Globe> Globe::forOrigin(double latitude, double longitude, double originEast,
                                      double originNorth, std::string& failure) {
  return create(originPlaneDefinition(latitude, longitude, originEast, originNorth), failure,
                nullptr);
}

std::optional<LonLat> Globe::place(double east, double north, std::string& failure) const {
  proj_->message.clear();
  proj_errno_reset(proj_->transformation.get());
  PJ_COORD in = proj_coord(east, north, 0, 0);
  PJ_COORD out = proj_trans(proj_->transformation.get(), PJ_FWD, in);
  if (!std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi)) {
    failure = proj_->reason("PROJ cannot place it on the globe");
    return std::nullopt;
  }
  return LonLat{out.xy.x, out.xy.y};
}

}  // namespace travero
