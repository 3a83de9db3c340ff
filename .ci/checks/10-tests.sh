#!/usr/bin/env bash
# The README's test command: install what the tests need, build everything
# and run every test.
set -euo pipefail
./build-and-test
