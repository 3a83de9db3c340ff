// GeoJSON (RFC 7946): a FeatureCollection of a Point a station, then a
// LineString a shot, WGS 84 longitude and latitude first and the height in
// metres third. Properties: kind ("station" or "shot"), name, from, remark
// and elevation (metres); a shot's name is its TO station's.
#pragma once

#include <string>

#include "export/export_survey.h"

namespace travero {

// Needs the survey's places.
std::string geojsonDocument(const ExportSurvey& survey);

}  // namespace travero
