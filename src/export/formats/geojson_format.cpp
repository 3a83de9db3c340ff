// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/geojson_format.h"

#include "export/globe/globe_text.h"
#include "export/text/json_text.h"

namespace travero {

namespace {

void appendPosition(std::string& out, const LonLat& place, std::optional<float> elevation) {
  out += '[';
  appendPositionText(out, place, elevation);
  out += ']';
}

// The feature's properties, and its end.
void appendProperties(std::string& out, std::string_view kind, const ExportStation& s,
                      const std::string& height) {
  out += ",\"properties\":{\"kind\":\"";
  out += kind;
  out += "\",\"name\":";
  appendJsonString(out, s.nameText);
  out += ",\"from\":";
  appendJsonString(out, s.fromText);
  out += ",\"remark\":";
  appendJsonString(out, s.remarkText);
  out += ",\"elevation\":";
  out += height;
  out += "}}";
}

}  // namespace

std::string geojsonDocument(const ExportSurvey& survey, DocumentOutlet* outlet) {
  const std::vector<LonLat>& places = survey.places;
  const std::vector<ExportStation>& stations = survey.stations;
  const std::vector<std::string> heights = heightTexts(stations);
  std::string out = "{\"type\":\"FeatureCollection\",\"name\":";
  reserveDocument(out, 4096 + 512 * stations.size(), outlet);  // a station and its shot
  appendJsonString(out, survey.title);
  out += ",\"features\":[";
  bool first = true;
  auto startFeature = [&](std::string_view geometry) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"";
    out += geometry;
    out += "\",\"coordinates\":";
  };
  for (size_t i = 0; i < stations.size(); ++i) {
    startFeature("Point");
    appendPosition(out, places[i], stations[i].knownElevation());
    out += '}';
    appendProperties(out, "station", stations[i], heights[i]);
    handOn(out, outlet);
  }
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    if (s.kind != StationKind::kShot) continue;
    const auto from = static_cast<size_t>(s.fromRow);
    // Both ends with heights, or neither.
    const bool known = s.elevationKnown && stations[from].elevationKnown;
    startFeature("LineString");
    out += '[';
    appendPosition(out, places[from], known ? stations[from].knownElevation() : std::nullopt);
    out += ',';
    appendPosition(out, places[i], known ? s.knownElevation() : std::nullopt);
    out += "]}";
    appendProperties(out, "shot", s, heights[i]);
    handOn(out, outlet);
  }
  out += "\n]}\n";
  return out;
}

}  // namespace travero
