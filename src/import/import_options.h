// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of travero-import:
//   travero-import [options] [-o OUT] BOOK.csv
// Options take their value as the next argument or after "=" (--tape=meters);
// "--" ends the options; the first of --help (-h) and --version answers, and
// nothing after it is read. Numbers are read as the program's prompts read
// them, so that an option gives the setting the I command would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace travero {

struct ImportOptions {
  bool help = false;
  bool version = false;
  bool check = false;        // --check: read and reduce, write nothing, summarise
  std::string output = "-";  // "-": standard output
  bool outputGiven = false;  // -o was given (--check does not use it)
  std::string book;
  std::string settingsFile;  // --settings: the settings a survey file stores
  // The settings the options give; each one not given comes from the
  // settings file, or is the program's start-up value.
  std::optional<float> QZ;
  std::optional<float> declination;
  std::optional<float> backDeclination;
  std::optional<float> tapeFactor;
  std::optional<float> clinoMode;
  std::optional<float> clinoCorrection;
  std::optional<std::string> stationPrefix;
};

// The options into `options`, or the failure whose one line says what is
// wrong with them.
Status parseImportOptions(const std::vector<std::string>& arguments, ImportOptions& options);

}  // namespace travero
