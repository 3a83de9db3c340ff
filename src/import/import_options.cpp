#include "import/import_options.h"

#include <array>
#include <string_view>

#include "core/line_prompt.h"
#include "core/units.h"
#include "import/shown_text.h"

namespace travero {

namespace {

Status failure(std::string message) {
  return {StatusKind::kFailed, std::move(message)};
}

// A number as the I command's prompts read it; an empty value is none.
bool readDecimal(const std::string& text, float& value) {
  std::vector<PromptItem> items;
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
  for (const auto& [name, v] : names) {
    if (text == name) {
      value = v;
      return true;
    }
  }
  return false;
}

Status parseTape(const std::string& text, ImportOptions& options) {
  static constexpr std::array<std::pair<std::string_view, float>, 4> kUnits = {{
      {"feet", 1.0f},
      {"meters", kFeetPerMeter},
      {"poles", kFeetPerPole},
      {"chains", kFeetPerChain},
  }};
  if (readChoice(text, kUnits, options.tapeFactor)) return {};
  float pace = 0;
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
  std::vector<std::string> books;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      books.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    if (argument == "--check") {
      options.check = true;
      continue;
    }
    std::string option = argument;
    std::optional<std::string> value;
    if (size_t at = argument.find('='); argument.starts_with("--") && at != std::string::npos) {
      option = argument.substr(0, at);
      value = argument.substr(at + 1);
    }
    static constexpr std::array<std::string_view, 9> kWithValue = {
        "-o",     "--settings", "--compass",          "--declination", "--back-declination",
        "--tape", "--clino",    "--clino-correction", "--prefix"};
    bool known = false;
    for (std::string_view name : kWithValue) known = known || option == name;
    if (!known) {
      for (std::string_view flag : {"--help", "--version", "--check"}) {
        if (option == flag) return failure(option + " takes no value");
      }
      return failure("unknown option " + shownText(option));
    }
    if (!value) {
      if (i + 1 >= arguments.size()) return failure(option + " wants a value");
      value = arguments[++i];
    }
    Status taken;
    auto decimal = [&](std::optional<float>& setting) {
      float v = 0;
      if (readDecimal(*value, v)) {
        setting = v;
      } else {
        taken = failure(option + " wants a number of degrees, not " + shownText(*value));
      }
    };
    if (option == "-o") {
      options.output = value->empty() ? "-" : *value;
    } else if (option == "--settings") {
      options.settingsFile = *value;
      if (value->empty()) taken = failure("--settings wants a survey file");
    } else if (option == "--compass") {
      static constexpr std::array<std::pair<std::string_view, float>, 3> kNotations = {{
          {"azimuth", 0.0f},
          {"quadrant", 1.0f},
          {"gradians", 0.9f},
      }};
      if (!readChoice(*value, kNotations, options.QZ)) {
        taken = failure("--compass wants azimuth, quadrant or gradians, not " + shownText(*value));
      }
    } else if (option == "--declination") {
      decimal(options.declination);
    } else if (option == "--back-declination") {
      decimal(options.backDeclination);
    } else if (option == "--tape") {
      taken = parseTape(*value, options);
    } else if (option == "--clino") {
      static constexpr std::array<std::pair<std::string_view, float>, 4> kModes = {{
          {"none", 0.0f},
          {"degrees", 1.0f},
          {"gradians", 0.9f},
          {"protractor", 2.0f},
      }};
      if (!readChoice(*value, kModes, options.clinoMode)) {
        taken = failure("--clino wants none, degrees, gradians or protractor, not " +
                        shownText(*value));
      }
    } else if (option == "--clino-correction") {
      decimal(options.clinoCorrection);
    } else {
      if (holdsControl(*value)) {
        taken = failure("--prefix holds a control character: " + shownText(*value));
      }
      // As the prompt takes a prefix: blanks at both ends dropped.
      const size_t first = value->find_first_not_of(" \t");
      options.stationPrefix =
          first == std::string::npos
              ? std::string()
              : value->substr(first, value->find_last_not_of(" \t") - first + 1);
    }
    if (!taken.ok()) return taken;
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
