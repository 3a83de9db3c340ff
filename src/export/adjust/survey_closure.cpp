// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/survey_closure.h"

#include <array>

#include "export/text/bearing_text.h"

namespace travero {

namespace {

constexpr std::array<std::string_view, 4> kNames = {"none", "compass", "transit", "program"};

}  // namespace

std::string_view adjustmentName(Adjustment adjustment) {
  return kNames[static_cast<size_t>(adjustment)];
}

std::optional<Adjustment> adjustmentNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Adjustment>(i);
  }
  return std::nullopt;
}

std::string bearingBasisText(const BearingBasis& basis, const std::string& date) {
  // The program subtracts its declination from each reading: a needle that
  // points east of true north has a negative one.
  std::string text = basis.trueNorth
                         ? "true, with a declination of " + degreesMinutes(basis.declination) +
                               (basis.declination < 0 ? " E" : " W")
                         : "magnetic, as observed";
  if (!date.empty()) text += " on " + date;
  return text;
}

}  // namespace travero
