// GeoJSON (RFC 7946): a FeatureCollection of a Point a station, then a
// LineString a shot, WGS 84 longitude and latitude first and the height in
// metres third. Properties: kind ("station" or "shot"), name, from, remark
// and elevation (metres); a shot's name is its TO station's.
#pragma once

#include <string>
#include <vector>

#include "export/export_survey.h"
#include "export/globe.h"

namespace travero {

// `places` holds each station's position, in table order.
std::string geojsonDocument(const ExportSurvey& survey, const std::vector<LonLat>& places);

}  // namespace travero
