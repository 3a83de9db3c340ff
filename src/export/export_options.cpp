#include "export/export_options.h"

#include <cmath>

#include "core/batch_arguments.h"
#include "core/number_scanner.h"
#include "export/export_status.h"
#include "export/formats/format_table.h"

namespace travero {

namespace {

// A whole text as a finite number, by the line prompt's rules.
bool readNumber(const std::string& text, double& value) {
  const ScannedNumber number = scanNumber(text, kLinePromptNumbers);
  value = number.value;
  return number.found && number.used == text.size() && std::isfinite(value);
}

// NAME=VALUE split at the last "=" (names may hold one, values may not).
bool splitLast(const std::string& text, std::string& name, std::string& value) {
  size_t at = text.rfind('=');
  if (at == std::string::npos) return false;
  name = text.substr(0, at);
  value = text.substr(at + 1);
  return true;
}

Status parseElevation(const std::string& text, ExportOptions& options) {
  std::string name;
  std::string value;
  double feet = 0;
  if (!splitLast(text, name, value) || !readNumber(value, feet) || std::fabs(feet) > 1e30) {
    return exportFailure("--elevation wants NAME=Z (Z in feet), not '" + text + "'");
  }
  options.elevations.push_back({name, static_cast<float>(feet)});
  return {};
}

Status parseOrigin(const std::string& text, ExportOptions& options) {
  std::string name;
  std::string value;
  NamedPlace place;
  size_t comma = 0;
  bool ok = splitLast(text, name, value) && (comma = value.find(',')) != std::string::npos &&
            readNumber(value.substr(0, comma), place.latitude) &&
            readNumber(value.substr(comma + 1), place.longitude);
  if (!ok) return exportFailure("--origin wants NAME=LAT,LON in degrees, not '" + text + "'");
  if (std::fabs(place.latitude) > 90 || std::fabs(place.longitude) > 180) {
    return exportFailure(
        "--origin: latitude must lie within -90..90 and longitude within -180..180, not '" + value +
        "'");
  }
  place.name = name;
  options.origin = place;
  return {};
}

Status parseEquate(const std::string& text, ExportOptions& options) {
  size_t at = text.find('=');
  if (at == std::string::npos) {
    return exportFailure("--equate wants A=B, two station names, not '" + text + "'");
  }
  options.equates.push_back({text.substr(0, at), text.substr(at + 1)});
  return {};
}

}  // namespace

Status parseExportOptions(const std::vector<std::string>& arguments, ExportOptions& options) {
  options = ExportOptions{};
  static const BatchOptions kKnown = {
      {"--help", "-h", "--version"},
      {"--format", "-o", "--crs", "--origin", "--elevation", "--equate"}};
  std::vector<BatchArgument> split;
  Status result = splitBatchArguments(arguments, kKnown, split);
  if (!result.ok()) return result;
  std::vector<std::string> inputs;
  for (const BatchArgument& a : split) {
    const std::string& option = a.option;
    if (option.empty()) {
      inputs.push_back(a.value);
      continue;
    }
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option == "--version") {
      options.version = true;
      continue;
    }
    const std::string& value = a.value;
    Status taken;
    if (option == "--format") {
      options.format = formatNamed(value);
      if (options.format == nullptr) {
        taken = exportFailure("unknown format '" + value + "' (" + formatNameList() + ")");
      }
    } else if (option == "-o") {
      options.output = value.empty() ? "-" : value;
    } else if (option == "--crs") {
      options.crs = value;
      if (value.empty()) {
        taken = exportFailure("--crs wants a coordinate system such as EPSG:2227");
      }
    } else if (option == "--origin") {
      taken = parseOrigin(value, options);
    } else if (option == "--elevation") {
      taken = parseElevation(value, options);
    } else {
      taken = parseEquate(value, options);
    }
    if (!taken.ok()) return taken;
  }
  if (options.help || options.version) return {};
  if (!options.crs.empty() && options.origin) {
    return exportFailure("give --crs or --origin, not both");
  }
  if (inputs.empty()) return exportFailure("no survey file given");
  if (inputs.size() > 1) {
    return exportFailure("one survey file at a time, not " + std::to_string(inputs.size()));
  }
  options.input = inputs.front();
  return {};
}

}  // namespace travero
