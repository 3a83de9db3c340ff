// Points as land-survey tools exchange them: one line a station, no header,
// point (the name), northing, easting, elevation (feet) and description
// (the remark), separated by commas and quoted as in CSV.
#pragma once

#include <string>

#include "export/export_survey.h"

namespace travero {

std::string pnezdDocument(const ExportSurvey& survey);

}  // namespace travero
