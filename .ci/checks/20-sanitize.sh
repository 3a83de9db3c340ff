#!/usr/bin/env bash
# The same tests under the address and undefined-behaviour sanitizers.
set -euo pipefail
cmake --workflow --preset sanitize
