// SPDX-License-Identifier: GPL-2.0-or-later
// Heights for a file that keeps none. In table order, a shot station's
// elevation is its FROM station's plus its leg's tape times the sine of its
// inclination (shot_legs.h); an assigned station's is the one given for it,
// or 0. A FROM that stands later in the table counts with the elevation it
// has when the row is reached (its given one if it is an assigned station,
// else 0), and a missing FROM counts as 0; each such row gets one warning.
// An elevation is known where it is reckoned from a given one.
#pragma once

#include <string>
#include <vector>

#include "export/export_survey.h"

namespace travero {

struct GivenElevation {
  int row = 0;  // an assigned station's row
  float feet = 0;
};

// How far a shot rises from its FROM station: its leg's tape times the sine
// of its inclination (shot_legs.h), feet.
double shotRise(const ExportStation& station);

// Fills in `elevation` and `elevationKnown` of every station and returns the
// warnings, one line each, without the program's name.
std::vector<std::string> deriveElevations(ExportStations& stations,
                                          const std::vector<GivenElevation>& givenElevations);

}  // namespace travero
