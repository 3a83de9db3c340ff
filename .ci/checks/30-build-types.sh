#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the way a packager or a user does, without the presets: Release
# with g++ and Debug with clang++, each in a build directory of its own.
# Warnings are errors here so that a new one fails CI; a hand-configured
# build leaves them warnings. The tests run on the clang build.
#
# Then everything once more with link-time optimisation, only so that the
# linker sees every library's types at once: two types of one name in two
# layers (an ODR violation) link silently otherwise, and the copy the
# linker keeps of their inline functions serves both, wrongly for one.
set -euo pipefail
build() {
  local dir=$1 compiler=$2 type=$3
  shift 3
  rm -rf "$dir"
  CXX=$compiler cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DTRAVERO_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
build build-release-gcc g++ Release
build build-debug-clang clang++ Debug
ctest --test-dir build-debug-clang -j"$(nproc)" --output-on-failure --timeout 300
odr="-flto=auto -Wodr -Werror=odr -Wlto-type-mismatch -Werror=lto-type-mismatch"
build build-odr-gcc g++ Release -DCMAKE_CXX_FLAGS="$odr" -DCMAKE_EXE_LINKER_FLAGS="$odr"
