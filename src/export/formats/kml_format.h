// KML 2.2: a folder Stations with a Point placemark a station and a folder
// Shots with a LineString placemark a shot, WGS 84 longitude, latitude and
// height in metres (left to the viewer to clamp to the ground, as the
// heights are relative unless --elevation gave a true one). Each placemark
// has the name, the remark as description, and from, remark and elevation
// (metres) as extended data.
#pragma once

#include <string>

#include "export/export_survey.h"

namespace travero {

// Needs the survey's places.
std::string kmlDocument(const ExportSurvey& survey);

}  // namespace travero
