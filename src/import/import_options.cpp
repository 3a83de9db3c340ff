// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/import_options.h"

#include <array>
#include <string_view>

#include "core/batch_arguments.h"
#include "core/line_prompt.h"
#include "core/units.h"
#include "import/shown_text.h"

namespace travero {

namespace {

// Reads the command line into an ImportOptions, one argument at a time. parseImportOptions has
// splitBatchArguments part the options from their values, then passes each value through
// readDecimal, readChoice or parseTape into the setting it belongs to. A setting that no option
// names stays empty, which keeps it distinct from one given as 0. The first value that does not
// fit ends the parse with a failure quoting it. Help and version return before the books are
// counted, so neither needs one.
Status failure(std::string message) {
  return {StatusKind::kFailed, std::move(message)};
}

// A number as the I command's prompts read it; an empty value is none.
bool readDecimal(const std::string& text, float& value) {
  std::vector<PromptItem> items;
  // Blanks alone are refused before splitItems sees them. On either failure `value` keeps what it
  // held.
  if (text.find_first_not_of(" \t") == std::string::npos) return false;
  if (splitItems(text, {ItemKind::kDecimal}, items) != SplitError::kNone) return false;
  value = items[0].decimal;
  return true;
}

// One of `names`, each standing for the value beside it.
template <size_t N>
bool readChoice(const std::string& text,
                const std::array<std::pair<std::string_view, float>, N>& names,
                std::optional<float>& value) {
  // Names are compared whole and by case, so "Meters" matches nothing; `value` is then left as it
  // was.
  for (const auto& [name, v] : names) {
    if (text == name) {
      value = v;
      return true;
    }
  }
  return false;
}

Status parseTape(const std::string& text, ImportOptions& options) {
  // Each factor is the number of feet in one unit of the tape, the same measure that paces=FEET
  // gives directly.
  static constexpr std::array<std::pair<std::string_view, float>, 4> kUnits = {{
      {"feet", 1.0f},
      {"meters", kFeetPerMeter},
      {"poles", kFeetPerPole},
      {"chains", kFeetPerChain},
  }};
  if (readChoice(text, kUnits, options.tapeFactor)) return {};
  float pace = 0;
  // "paces=" is six characters long, so "paces=2.5" leaves "2.5" to be read and stores 2.5 feet to
  // the pace. "paces=", "paces=0" and "paces=-1" all fall through to the failure below.
  if (text.starts_with("paces=") && readDecimal(text.substr(6), pace) && pace > 0) {
    options.tapeFactor = pace;
    return {};
  }
  return failure(
      "--tape wants feet, meters, poles, chains or paces=FEET (a pace of more "
      "than 0 feet), not " +
      shownText(text));
}

}  // namespace

Status parseImportOptions(const std::vector<std::string>& arguments, ImportOptions& options) {
  options = ImportOptions{};
  // An option added here needs a branch of its own below: the last branches of the chain take
  // whatever no earlier one names as --prefix.
  static const BatchOptions kKnown = {
      {"--check"},
      {"-o", "--settings", "--compass", "--declination", "--back-declination", "--tape", "--clino",
       "--clino-correction", "--prefix"},
      {"--help", "-h", "--version"}};
  std::vector<BatchArgument> split;
  Status result = splitBatchArguments(arguments, kKnown, split);
  if (!result.ok()) return result;
  std::vector<std::string> books;
  for (const BatchArgument& a : split) {
    const std::string& option = a.option;
    const std::string& value = a.value;
    // Stores a number of degrees, or leaves a failure in `result` for the check at the foot of the
    // loop. Both declination options end in "declination" and get the advice on signs;
    // --clino-correction gets the plain message.
    auto decimal = [&](std::optional<float>& setting) {
      float v = 0;
      if (readDecimal(value, v)) {
        setting = v;
      } else if (option.ends_with("declination")) {
        // A chart's 10.5E is the likely slip: say the sign the I command wants.
        result = failure(option +
                         " wants degrees subtracted from every reading, as the I command "
                         "takes them: an east declination is typed negative (-10.5 for 10.5E), "
                         "not " +
                         shownText(value));
      } else {
        result = failure(option + " wants a number of degrees, not " + shownText(value));
      }
    };
    if (option.empty()) {
      books.push_back(value);
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--version") {
      options.version = true;
    } else if (option == "--check") {
      options.check = true;
    } else if (option == "-o") {
      // An empty value means standard output, as "-" does; outputGiven is set either way, so that
      // --check can say -o has no effect.
      options.output = value.empty() ? "-" : value;
      options.outputGiven = true;
    } else if (option == "--settings") {
      options.settingsFile = value;
      // Refused because settingsFor takes an empty settingsFile to mean that none was given.
      if (value.empty()) result = failure("--settings wants a survey file");
    } else if (option == "--compass") {
      // azimuth stores 0, which still replaces the QZ of a settings file; leaving the option out
      // keeps the file's.
      static constexpr std::array<std::pair<std::string_view, float>, 3> kNotations = {{
          {"azimuth", 0.0f},
          {"quadrant", 1.0f},
          {"gradians", 0.9f},
      }};
      if (!readChoice(value, kNotations, options.QZ)) {
        result = failure("--compass wants azimuth, quadrant or gradians, not " + shownText(value));
      }
    } else if (option == "--declination") {
      decimal(options.declination);
    } else if (option == "--back-declination") {
      decimal(options.backDeclination);
    } else if (option == "--tape") {
      result = parseTape(value, options);
    } else if (option == "--clino") {
      static constexpr std::array<std::pair<std::string_view, float>, 4> kModes = {{
          {"none", 0.0f},
          {"degrees", 1.0f},
          {"gradians", 0.9f},
          {"protractor", 2.0f},
      }};
      if (!readChoice(value, kModes, options.clinoMode)) {
        result =
            failure("--clino wants none, degrees, gradians or protractor, not " + shownText(value));
      }
    } else if (option == "--clino-correction") {
      decimal(options.clinoCorrection);
    } else if (holdsControl(value)) {
      result = failure("--prefix holds a control character: " + shownText(value));
    } else {
      // As the prompt takes a prefix: blanks at both ends dropped.
      const size_t first = value.find_first_not_of(" \t");
      // For " A1 " the first and last kept characters are at 1 and 2, so 2 - 1 + 1 = 2 characters
      // remain. Blanks alone give an empty prefix, which still overrides the settings file's.
      options.stationPrefix = first == std::string::npos
                                  ? std::string()
                                  : value.substr(first, value.find_last_not_of(" \t") - first + 1);
    }
    // Checked after each argument, since a later parseTape would overwrite an earlier failure with
    // its own result.
    if (!result.ok()) return result;
  }
  if (options.help || options.version) return {};
  if (books.empty()) return failure("no field book given");
  if (books.size() > 1) {
    return failure("one field book at a time, not " + std::to_string(books.size()));
  }
  options.book = books.front();
  return {};
}

}  // namespace travero
