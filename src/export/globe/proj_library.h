// SPDX-License-Identifier: GPL-2.0-or-later
// PROJ, loaded when a globe is first made rather than when the exporter
// starts: the library and all it brings (SQLite, libcurl, libtiff and
// theirs) take longer to load than most exports take to run, and only the
// formats on the globe use it. The library is found by the name the
// dynamic loader knows it by (TRAVERO_PROJ_LIBRARY, from the build), and
// the functions the globe calls are found in it by their names.
#pragma once

#include <proj.h>

#include "platform/status.h"

namespace travero {

struct ProjFunctions {
  decltype(&proj_context_create) context_create = nullptr;
  decltype(&proj_context_destroy) context_destroy = nullptr;
  decltype(&proj_context_errno) context_errno = nullptr;
  decltype(&proj_context_errno_string) context_errno_string = nullptr;
  decltype(&proj_log_func) log_func = nullptr;
  decltype(&proj_create) create = nullptr;
  decltype(&proj_create_crs_to_crs) create_crs_to_crs = nullptr;
  decltype(&proj_normalize_for_visualization) normalize_for_visualization = nullptr;
  decltype(&proj_crs_get_coordinate_system) crs_get_coordinate_system = nullptr;
  decltype(&proj_cs_get_axis_info) cs_get_axis_info = nullptr;
  decltype(&proj_get_type) get_type = nullptr;
  decltype(&proj_destroy) destroy = nullptr;
  decltype(&proj_errno_reset) errno_reset = nullptr;
  decltype(&proj_trans) trans = nullptr;
  decltype(&proj_clone) clone = nullptr;
};

// Loads the library, and finds its functions into `functions`; the failure
// in words when the library or one of them cannot be found. The library is
// never unloaded: PROJ keeps state of its own to the end of the process,
// and a second load is the first one again.
Status loadProj(ProjFunctions& functions);

}  // namespace travero
