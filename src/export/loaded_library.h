// SPDX-License-Identifier: GPL-2.0-or-later
// A shared library loaded when an export first needs it rather than at
// every start, and its functions found by their names.
#pragma once

#include <dlfcn.h>

#include <string>

#include "platform/status.h"

namespace travero {

// Into `handle`, the library the dynamic loader knows as `soname`, loaded
// for good (it stays to the end of the process, whatever closes it); else
// a failure that reads `failure` followed by the loader's reason.
Status loadLibrary(const char* soname, const std::string& failure, void*& handle);

// The function `name` of the library at `handle` into `function`; false
// when it has none.
template <typename Function>
bool findFunction(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace travero
