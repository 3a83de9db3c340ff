// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/station_record.h"

namespace travero {

StationRow rowOf(const StationRecord& r) {
  // Filled by position: keep StationRow's field order, as swapped floats would still compile.
  return {r.name,       r.fromName,  r.compass, r.tape, r.clino, r.originalInput,
          r.deltaNorth, r.deltaEast, r.north,   r.east, r.remark};
}

StationRecord recordOf(const StationRow& r) {
  // Each view is converted explicitly, since std::string takes no string_view implicitly; the
  // copies outlive the text store.
  return {std::string(r.name),
          std::string(r.fromName),
          r.compass,
          r.tape,
          r.clino,
          std::string(r.originalInput),
          r.deltaNorth,
          r.deltaEast,
          r.north,
          r.east,
          std::string(r.remark)};
}

}  // namespace travero
