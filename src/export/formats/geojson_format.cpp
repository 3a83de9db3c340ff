// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/geojson_format.h"

#include "export/globe/globe_text.h"
#include "export/text/json_text.h"

namespace travero {

namespace {

std::string properties(const char* kind, const ExportStation& s) {
  return "{\"kind\":\"" + std::string(kind) + "\",\"name\":" + jsonString(s.nameText) +
         ",\"from\":" + jsonString(s.fromText) + ",\"remark\":" + jsonString(s.remarkText) +
         ",\"elevation\":" + heightText(s.elevation) + "}";
}

std::string position(const LonLat& place, std::optional<float> elevation) {
  // Appended, not "[" + text: g++ 12 at -O3 takes that for an overlapping copy.
  std::string out = "[";
  out += positionText(place, elevation);
  out += ']';
  return out;
}

}  // namespace

std::string geojsonDocument(const ExportSurvey& survey) {
  const std::vector<LonLat>& places = survey.places;
  std::string out =
      "{\"type\":\"FeatureCollection\",\"name\":" + jsonString(survey.title) + ",\"features\":[";
  bool first = true;
  auto feature = [&](const std::string& geometry, const std::string& props) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "{\"type\":\"Feature\",\"geometry\":" + geometry + ",\"properties\":" + props + "}";
  };
  const std::vector<ExportStation>& stations = survey.stations;
  for (size_t i = 0; i < stations.size(); ++i) {
    feature("{\"type\":\"Point\",\"coordinates\":" +
                position(places[i], stations[i].knownElevation()) + "}",
            properties("station", stations[i]));
  }
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    if (s.kind != StationKind::kShot) continue;
    const auto from = static_cast<size_t>(s.fromRow);
    // Both ends with heights, or neither.
    const bool known = s.elevationKnown && stations[from].elevationKnown;
    feature("{\"type\":\"LineString\",\"coordinates\":[" +
                position(places[from], known ? stations[from].knownElevation() : std::nullopt) +
                "," + position(places[i], known ? s.knownElevation() : std::nullopt) + "]}",
            properties("shot", s));
  }
  out += "\n]}\n";
  return out;
}

}  // namespace travero
