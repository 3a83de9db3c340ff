// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/geojson_format.h"

#include "export/globe/globe_text.h"
#include "export/station_runs.h"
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
  // The height goes in unquoted, so the text passed must itself be a valid JSON value.
  out += height;
  out += "}}";
}

}  // namespace

std::string geojsonDocument(const ExportSurvey& survey, DocumentOutlet* outlet) {
  const std::vector<LonLat>& places = survey.places;
  const ExportStations& stations = survey.stations;
  const std::vector<std::string> heights = heightTexts(stations);
  std::string out = "{\"type\":\"FeatureCollection\",\"name\":";
  reserveDocument(out, 4096 + 512 * stations.size(), outlet);  // a station and its shot
  appendJsonString(out, survey.title);
  out += ",\"features\":[";
  // Every feature but the very first starts a line of its own after a comma.
  auto startFeature = [](std::string& text, bool first, std::string_view geometry) {
    text += first ? "\n" : ",\n";
    text += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"";
    text += geometry;
    text += "\",\"coordinates\":";
  };
  appendRuns(out, stations.size(), outlet, [&](size_t first, size_t last, std::string& text) {
    for (size_t i = first; i < last; ++i) {
      // `i` counts over the whole survey, not the run, so a run that starts at 500 still begins
      // with a comma.
      startFeature(text, i == 0, "Point");
      appendPosition(text, places[i], stations[i].knownElevation());
      text += '}';
      appendProperties(text, "station", stations[i], heights[i]);
    }
  });
  appendShotRuns(out, stations, outlet, [&](std::string& text, size_t i, size_t from) {
    const ExportStation& s = stations[i];
    // Both ends with heights, or neither.
    const bool known = s.elevationKnown && stations[from].elevationKnown;
    // Never the first feature: a shot implies stations, whose Points are already written.
    startFeature(text, false, "LineString");
    text += '[';
    appendPosition(text, places[from], known ? stations[from].knownElevation() : std::nullopt);
    text += ',';
    appendPosition(text, places[i], known ? s.knownElevation() : std::nullopt);
    text += "]}";
    // The shot carries the elevation of its own station `i`, even where the line's coordinates go
    // without heights.
    appendProperties(text, "shot", s, heights[i]);
  });
  // With no stations the array holds just the newline, which is still valid JSON.
  out += "\n]}\n";
  return out;
}

}  // namespace travero
