// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/proj_library.h"

#include <string>

#include "export/export_status.h"
#include "export/loaded_library.h"

namespace travero {

// Fills `f` as the search goes, so after a failure it may hold some functions and lack others;
// only an ok status makes it fit to call through.
Status loadProj(ProjFunctions& f) {
  void* handle = nullptr;
  if (Status loaded = loadLibrary(TRAVERO_PROJ_LIBRARY, "PROJ could not be loaded: ", handle);
      !loaded.ok()) {
    return loaded;
  }
  // The search stops at the first name not found. Each address is cast to its member's type, which
  // the compiler cannot check against the quoted name, so name and member must be kept in step by
  // hand. A member added to ProjFunctions needs a line here too, or its pointer stays null with no
  // failure reported.
  const bool found =
      findFunction(handle, "proj_context_create", f.context_create) &&
      findFunction(handle, "proj_context_destroy", f.context_destroy) &&
      findFunction(handle, "proj_context_errno", f.context_errno) &&
      findFunction(handle, "proj_context_errno_string", f.context_errno_string) &&
      findFunction(handle, "proj_log_func", f.log_func) &&
      findFunction(handle, "proj_create", f.create) &&
      findFunction(handle, "proj_create_crs_to_crs", f.create_crs_to_crs) &&
      findFunction(handle, "proj_normalize_for_visualization", f.normalize_for_visualization) &&
      findFunction(handle, "proj_crs_get_coordinate_system", f.crs_get_coordinate_system) &&
      findFunction(handle, "proj_cs_get_axis_info", f.cs_get_axis_info) &&
      findFunction(handle, "proj_get_type", f.get_type) &&
      findFunction(handle, "proj_destroy", f.destroy) &&
      findFunction(handle, "proj_errno_reset", f.errno_reset) &&
      findFunction(handle, "proj_trans", f.trans) && findFunction(handle, "proj_clone", f.clone);
  // The handle is not closed: the library stays loaded either way.
  if (!found)
    return exportFailure("PROJ could not be loaded: " + std::string(TRAVERO_PROJ_LIBRARY) +
                         " lacks a function the exporter uses");
  return {};
}

}  // namespace travero
