#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The same tests under the address and undefined-behaviour sanitizers.
set -euo pipefail
cmake --workflow --preset sanitize
