// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/loaded_library.h"

#include "export/export_status.h"

namespace travero {

Status loadLibrary(const char* soname, const std::string& failure, void*& handle) {
  handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (handle != nullptr) return {};
  // dlerror clears its message as it returns it, so it is called once and kept; the soname stands
  // in for null.
  const char* why = dlerror();
  return exportFailure(failure + (why != nullptr ? why : soname));
}

}  // namespace travero
