// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/export_options.h"

#include <chrono>
#include <cmath>

#include "core/batch_arguments.h"
#include "core/number_scanner.h"
#include "export/export_status.h"
#include "export/formats/format_table.h"
#include "platform/ascii.h"

namespace travero {

namespace {

// A whole text as a finite number, by the line prompt's rules.
bool readNumber(const std::string& text, double& value) {
  // `used` has to reach the end of the text, so anything left over after the number fails the
  // read. `value` is written even then, so callers must look at the result before using it.
  const ScannedNumber number = scanNumber(text, kLinePromptNumbers);
  value = number.value;
  return number.found && number.used == text.size() && std::isfinite(value);
}

// NAME=VALUE split at the last "=" (names may hold one, values may not).
bool splitLast(const std::string& text, std::string& name, std::string& value) {
  // "P=1=250" gives the name "P=1" and the value "250". Without an "=" both outputs stay
  // untouched.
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
  // The order counts: splitLast fills `value` before readNumber reads it, and `feet` is tested
  // last. The 1e30 bound keeps the cast to float below in range, since a float ends near 3.4e38.
  if (!splitLast(text, name, value) || !readNumber(value, feet) || std::fabs(feet) > 1e30) {
    return exportFailure("--elevation wants NAME=Z (Z in feet), not '" + text + "'");
  }
  options.elevations.push_back({name, static_cast<float>(feet)});
  return {};
}

// The numbers go into a local place first, and the option is set only after the form and the
// ranges have passed, so a refused text leaves `options.origin` as it was.
Status parseOrigin(const std::string& text, ExportOptions& options) {
  std::string name;
  std::string value;
  NamedPlace place;
  size_t comma = 0;
  // `comma` is set inside the chain, so the substr calls run only once a comma is found.
  // "P=37.5,-122" gives latitude 37.5 and longitude -122.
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

// The numbers of "A,B", each finite and within a size any survey has.
bool readPair(const std::string& text, double& first, double& second) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && readNumber(text.substr(0, comma), first) &&
         readNumber(text.substr(comma + 1), second) && std::fabs(first) <= 1e15 &&
         std::fabs(second) <= 1e15;
}

// Checks form and size only. The clash with --origin is left to the end of parseExportOptions,
// since either option may come first.
Status parseAt(const std::string& text, ExportOptions& options) {
  std::string name;
  std::string value;
  NamedPosition position;
  if (!splitLast(text, name, value) || !readPair(value, position.north, position.east)) {
    return exportFailure("--at wants NAME=N,E, north and east in the unit of --crs, not '" + text +
                         "'");
  }
  position.name = name;
  options.at = position;
  return {};
}

// As a chart gives it: degrees and E or W. A bare number is refused, since
// the program's own setting is typed with the opposite sign.
Status parseDeclination(const std::string& text, ExportOptions& options) {
  // Empty text yields '\0', which fails the letter test and so keeps the substr below from being
  // reached with a size of 0 minus 1. Either case of the letter is accepted.
  const char letter = text.empty() ? '\0' : upperAscii(text.back());
  double degrees = 0;
  if ((letter != 'E' && letter != 'W') || !readNumber(text.substr(0, text.size() - 1), degrees) ||
      degrees < 0 || degrees > 180) {
    return exportFailure(
        "--declination wants degrees and E or W as charts give them (10.5E, "
        "3W), not '" +
        text +
        "': a bare number would be read with the opposite sign of the "
        "program's own setting");
  }
  // Stored with east positive: "10.5E" becomes 10.5 and "3W" becomes -3. Negative degrees were
  // refused above, so the direction comes from the letter alone.
  options.declination = letter == 'E' ? degrees : -degrees;
  return {};
}

Status parseEquate(const std::string& text, ExportOptions& options) {
  // Splits at the first "=", unlike splitLast: "A=B=C" pairs "A" with "B=C", so only the second
  // name can hold one.
  size_t at = text.find('=');
  if (at == std::string::npos) {
    return exportFailure("--equate wants A=B, two station names, not '" + text + "'");
  }
  options.equates.push_back({text.substr(0, at), text.substr(at + 1)});
  return {};
}

// Settles the name alone. Whether the rule suits the number of pairs is for checkAdjustment, as an
// --equate may still follow.
Status parseAdjust(const std::string& text, ExportOptions& options) {
  const std::optional<Adjustment> adjustment = adjustmentNamed(text);
  if (!adjustment) {
    return exportFailure("--adjust wants none, compass, transit or program, not '" + text + "'");
  }
  options.adjust = *adjustment;
  return {};
}

// A calendar date, YYYY-MM-DD.
bool isDate(const std::string& text) {
  // The length comes first, so that the fixed positions read here and below exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // With digits assured, stoi and stoul below cannot throw, nor take a sign or a blank as part of
  // a number.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                        std::chrono::month(std::stoul(text.substr(5, 2))),
                                        std::chrono::day(std::stoul(text.substr(8, 2)))};
  // Refuses days that the month lacks, leap years counted: 2024-02-29 passes, 2023-02-29 does not.
  return day.ok();
}

Status parseDate(const std::string& text, ExportOptions& options) {
  if (!isDate(text)) return exportFailure("--date wants a date as YYYY-MM-DD, not '" + text + "'");
  options.date = text;
  return {};
}

Status parsePaper(const std::string& text, ExportOptions& options) {
  const std::optional<Paper> paper = paperNamed(text);
  if (!paper) return exportFailure("--paper wants " + paperNameList() + ", not '" + text + "'");
  options.plat.paper = *paper;
  return {};
}

// Transit and program adjust one loop; compass needs at least one.
Status checkAdjustment(const ExportOptions& options) {
  const std::string name(adjustmentName(options.adjust));
  const size_t loops = options.equates.size();
  // Pairs without an adjustment are accepted, so this returns before they are counted.
  if (options.adjust == Adjustment::kNone) return {};
  if (loops == 0) {
    return exportFailure("--adjust " + name + " needs a loop to adjust: give --equate A=B");
  }
  if (options.adjust != Adjustment::kCompass && loops > 1) {
    return exportFailure("--adjust " + name + " adjusts one loop, not " + std::to_string(loops) +
                         " (--adjust compass adjusts them all at once)");
  }
  return {};
}

// Notes `option` as given; false when it had been given before.
bool noteGiven(const std::string& option, ExportOptions& options) {
  // The list holds each option once, in the order first met; a repeat adds nothing.
  for (const std::string& given : options.given) {
    if (given == option) return false;
  }
  options.given.push_back(option);
  return true;
}

}  // namespace

// Reads the options in the order given, then applies the rules that tie several together, once all
// are in. The first failure ends the parse and leaves `options` partly filled, so its contents
// count only on success.
Status parseExportOptions(const std::vector<std::string>& arguments, ExportOptions& options) {
  options = ExportOptions{};
  // A new option needs both an entry here and handling in the loop: one that takes a value but has
  // no branch of its own would fall through to parseEquate.
  static const BatchOptions kKnown = {
      {"--number-points"},
      {"--format", "-o", "--crs", "--origin", "--elevation", "--equate", "--at", "--declination",
       "--adjust", "--date", "--paper", "--title"},
      {"--help", "-h", "--version"}};
  std::vector<BatchArgument> split;
  Status result = splitBatchArguments(arguments, kKnown, split);
  if (!result.ok()) return result;
  std::vector<std::string> inputs;
  for (const BatchArgument& a : split) {
    const std::string& option = a.option;
    if (option.empty()) {
      // Collected rather than refused at the second one, so that the message below can give the
      // count.
      inputs.push_back(a.value);
      continue;
    }
    // Ends the parse with success, so a missing survey file or clashing options go unreported.
    // Options further left have been read by then, and a bad one among them fails first.
    if (option == "--help" || option == "-h" || option == "--version") {
      options.help = option != "--version";
      options.version = !options.help;
      return {};
    }
    if (option == "--number-points") {
      options.numberPoints = true;
      // The result is ignored because repeating this switch changes nothing.
      noteGiven(option, options);
      continue;
    }
    // noteGiven stands first in the condition so that it also runs for the two options that may
    // repeat.
    if (!noteGiven(option, options) && option != "--elevation" && option != "--equate") {
      return exportFailure(option + " given twice: give it once");
    }
    const std::string& value = a.value;
    Status taken;
    if (option == "--format") {
      // An unknown name leaves a null format behind, but the failure set here is returned at the
      // end of this turn of the loop.
      options.format = formatNamed(value);
      if (options.format == nullptr) {
        taken = exportFailure("unknown format '" + value + "' (" + formatNameList() + ")");
      }
    } else if (option == "-o") {
      // An empty value is stored as "-", so code that reads `output` after this option has one
      // spelling to handle.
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
    } else if (option == "--at") {
      taken = parseAt(value, options);
    } else if (option == "--declination") {
      taken = parseDeclination(value, options);
    } else if (option == "--adjust") {
      taken = parseAdjust(value, options);
    } else if (option == "--date") {
      taken = parseDate(value, options);
    } else if (option == "--paper") {
      taken = parsePaper(value, options);
    } else if (option == "--title") {
      options.plat.title = value;
    } else {
      taken = parseEquate(value, options);
    }
    if (!taken.ok()) return taken;
  }
  if (!options.crs.empty() && options.origin) {
    return exportFailure("give --crs or --origin, not both");
  }
  if (options.at && options.origin) {
    return exportFailure(
        "give --at with --crs, not with --origin (--origin places the survey itself)");
  }
  // Must follow the loop: only then is the number of --equate pairs final, wherever --adjust stood
  // among them.
  if (Status adjustable = checkAdjustment(options); !adjustable.ok()) return adjustable;
  if (inputs.empty()) return exportFailure("no survey file given");
  if (inputs.size() > 1) {
    return exportFailure("one survey file at a time, not " + std::to_string(inputs.size()));
  }
  options.input = inputs.front();
  return {};
}

}  // namespace travero
