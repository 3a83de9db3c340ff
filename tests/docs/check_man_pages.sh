#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every manual page formats without a warning: groff's man macros with all
# warnings on, and man-db's own check where man-db is installed.
#   check_man_pages.sh PAGE...
set -u
[ $# -gt 0 ] || { echo "no manual pages given"; exit 1; }
failed=0
for page in "$@"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: groff warns:"; echo "$warnings"; failed=1
  fi
  if command -v man > /dev/null; then
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 > /dev/null)
    if [ -n "$warnings" ]; then
      echo "$page: man warns:"; echo "$warnings"; failed=1
    fi
    # What a reader sees: no line beyond the 80 columns asked for.
    wide=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2> /dev/null | awk 'length > 80')
    if [ -n "$wide" ]; then
      echo "$page: lines wider than 80 columns:"; echo "$wide"; failed=1
    fi
  fi
  grep -q '^\.TH ' "$page" || { echo "$page: no .TH line"; failed=1; }
done
exit $failed
