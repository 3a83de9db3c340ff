#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The fuzz targets of tests/fuzz: built with clang under the address and
# undefined-behaviour sanitizers, each run for 30 seconds on a copy of its
# seeds; a crash, a leak, a timeout or a sanitizer report fails.
set -euo pipefail
cmake --workflow --preset fuzz
tests/fuzz/run.sh --seconds 30 build-fuzz
