// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/kml_format.h"

#include "export/globe/globe_text.h"
#include "export/station_runs.h"
#include "export/text/xml_text.h"

namespace travero {

namespace {

// <Data name="NAME"><value>text</value></Data>, the text escaped.
void appendData(std::string& out, std::string_view name, std::string_view utf8) {
  // The name goes in unescaped, so it must be plain text fit for an attribute; only the value
  // passes through appendXmlText.
  out += "<Data name=\"";
  out += name;
  out += "\"><value>";
  appendXmlText(out, utf8);
  out += "</value></Data>";
}

// Leaves the Placemark open: the caller adds the geometry and the closing tag. `height` is written
// as it comes, without escaping, while the station's own texts are escaped.
void appendPlacemarkStart(std::string& out, const ExportStation& s, const std::string& height) {
  out += "<Placemark><name>";
  appendXmlText(out, s.nameText);
  out += "</name><description>";
  appendXmlText(out, s.remarkText);
  out += "</description><ExtendedData>";
  appendData(out, "from", s.fromText);
  appendData(out, "remark", s.remarkText);
  out += "<Data name=\"elevation\"><value>";
  out += height;
  out += "</value></Data></ExtendedData>";
}

// Heights above the sea where they are known; elsewhere KML's default, on
// the ground.
std::string_view altitudeMode(bool known) {
  return known ? "<altitudeMode>absolute</altitudeMode>" : "";
}

}  // namespace

std::string kmlDocument(const ExportSurvey& survey, DocumentOutlet* outlet) {
  const std::vector<LonLat>& places = survey.places;
  const ExportStations& stations = survey.stations;
  const std::vector<std::string> heights = heightTexts(stations);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document><name>";
  // The room asked for grows with the survey: 100 stations make 4096 + 76800 = 80896 bytes.
  reserveDocument(out, 4096 + 768 * stations.size(), outlet);  // a station and its shot
  appendXmlText(out, survey.title);
  out += "</name>\n<Folder><name>Stations</name>\n";
  // Writes the rows from `first` up to but not including `last`, and only to the `text` it is
  // handed, never to `out`. The survey's places and the heights are read by the station's index,
  // so all three lists must keep the same order.
  appendRuns(out, stations.size(), outlet, [&](size_t first, size_t last, std::string& text) {
    for (size_t i = first; i < last; ++i) {
      const ExportStation& s = stations[i];
      appendPlacemarkStart(text, s, heights[i]);
      text += "<Point>";
      text += altitudeMode(s.elevationKnown);
      text += "<coordinates>";
      appendPositionText(text, places[i], s.knownElevation());
      text += "</coordinates></Point></Placemark>\n";
    }
  });
  out += "</Folder>\n<Folder><name>Shots</name>\n";
  appendShotRuns(out, stations, outlet, [&](std::string& text, size_t i, size_t from) {
    const ExportStation& s = stations[i];
    // One altitudeMode governs the whole LineString, so a height is used only when both ends have
    // one. With one end known, both coordinates go out without a height and the line stays on the
    // ground; the elevation in the extended data is still heights[i].
    const bool known = s.elevationKnown && stations[from].elevationKnown;
    appendPlacemarkStart(text, s, heights[i]);
    text += "<LineString>";
    text += altitudeMode(known);
    text += "<coordinates>";
    appendPositionText(text, places[from], known ? stations[from].knownElevation() : std::nullopt);
    // KML parts coordinate tuples by white space, so this space is what makes two points of the
    // line.
    text += ' ';
    appendPositionText(text, places[i], known ? s.knownElevation() : std::nullopt);
    text += "</coordinates></LineString></Placemark>\n";
  });
  out += "</Folder>\n</Document>\n</kml>\n";
  return out;
}

}  // namespace travero
