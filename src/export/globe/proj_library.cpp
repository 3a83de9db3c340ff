// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/proj_library.h"

#include <dlfcn.h>

#include <string>

#include "export/export_status.h"

namespace travero {

namespace {

// The function `name` of the library at `handle` into `function`; false
// when it has none.
template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace

Status loadProj(ProjFunctions& f) {
  // RTLD_NODELETE: PROJ stays to the end of the process, whatever closes it.
  void* handle = dlopen(TRAVERO_PROJ_LIBRARY, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* why = dlerror();
    return exportFailure(std::string("PROJ could not be loaded: ") +
                         (why != nullptr ? why : TRAVERO_PROJ_LIBRARY));
  }
  const bool found =
      find(handle, "proj_context_create", f.context_create) &&
      find(handle, "proj_context_destroy", f.context_destroy) &&
      find(handle, "proj_context_errno", f.context_errno) &&
      find(handle, "proj_context_errno_string", f.context_errno_string) &&
      find(handle, "proj_log_func", f.log_func) && find(handle, "proj_create", f.create) &&
      find(handle, "proj_create_crs_to_crs", f.create_crs_to_crs) &&
      find(handle, "proj_normalize_for_visualization", f.normalize_for_visualization) &&
      find(handle, "proj_crs_get_coordinate_system", f.crs_get_coordinate_system) &&
      find(handle, "proj_cs_get_axis_info", f.cs_get_axis_info) &&
      find(handle, "proj_get_type", f.get_type) && find(handle, "proj_destroy", f.destroy) &&
      find(handle, "proj_errno_reset", f.errno_reset) && find(handle, "proj_trans", f.trans) &&
      find(handle, "proj_clone", f.clone);
  // The handle is not closed: the library stays loaded either way.
  if (!found)
    return exportFailure("PROJ could not be loaded: " + std::string(TRAVERO_PROJ_LIBRARY) +
                         " lacks a function the exporter uses");
  return {};
}

}  // namespace travero
