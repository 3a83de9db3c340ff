// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/kml_format.h"

#include "export/globe/globe_text.h"
#include "export/text/xml_text.h"

namespace travero {

namespace {

std::string data(const char* name, const std::string& value) {
  return "<Data name=\"" + std::string(name) + "\"><value>" + value + "</value></Data>";
}

std::string placemarkStart(const ExportStation& s) {
  return "<Placemark><name>" + xmlText(s.nameText) + "</name><description>" +
         xmlText(s.remarkText) + "</description><ExtendedData>" +
         data("from", xmlText(s.fromText)) + data("remark", xmlText(s.remarkText)) +
         data("elevation", heightText(s.elevation)) + "</ExtendedData>";
}

// Heights above the sea where they are known; elsewhere KML's default, on
// the ground.
std::string altitudeMode(bool known) {
  return known ? "<altitudeMode>absolute</altitudeMode>" : "";
}

}  // namespace

std::string kmlDocument(const ExportSurvey& survey) {
  const std::vector<LonLat>& places = survey.places;
  const std::vector<ExportStation>& stations = survey.stations;
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document><name>" +
      xmlText(survey.title) + "</name>\n<Folder><name>Stations</name>\n";
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    out += placemarkStart(s) + "<Point>" + altitudeMode(s.elevationKnown) + "<coordinates>" +
           positionText(places[i], s.knownElevation()) + "</coordinates></Point></Placemark>\n";
  }
  out += "</Folder>\n<Folder><name>Shots</name>\n";
  for (size_t i = 0; i < stations.size(); ++i) {
    const ExportStation& s = stations[i];
    if (s.kind != StationKind::kShot) continue;
    const auto from = static_cast<size_t>(s.fromRow);
    const bool known = s.elevationKnown && stations[from].elevationKnown;
    out += placemarkStart(s) + "<LineString>" + altitudeMode(known) + "<coordinates>" +
           positionText(places[from], known ? stations[from].knownElevation() : std::nullopt) +
           " " + positionText(places[i], known ? s.knownElevation() : std::nullopt) +
           "</coordinates></LineString></Placemark>\n";
  }
  out += "</Folder>\n</Document>\n</kml>\n";
  return out;
}

}  // namespace travero
