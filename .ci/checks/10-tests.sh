#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The README's test command: install what the tests need, build everything
# and run every test.
set -euo pipefail
./build-and-test
