#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The width check holds prose to 79 columns, a quoted screen row to the 80
# of the screen and a quoted report line to the report's 79 after its quote
# mark, and tells them apart by the mark alone: a line that merely looks
# like a row is prose.
#   check_text_width_test.sh CHECKER
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
expect() {  # STATUS NEEDLE: the checker's status on $work/doc.TXT, and a line it must print
  python3 "$checker" "$work/doc.TXT" > "$work/out" 2>&1
  local status=$?
  if [ "$status" != "$1" ] || { [ -n "$2" ] && ! grep -qF -- "$2" "$work/out"; }; then
    echo "FAIL: expected status $1 and '$2'; got $status:"; cat "$work/out"; failed=1
  fi
}
columns() { local i; for ((i = 0; i < $1; ++i)); do printf '%s' "${2:-x}"; done; }  # N [CHARACTER]

{ columns 79; echo; echo "  | $(columns 80)"; echo "  |"; echo "  | ¿ $(columns 78 é)"; } > "$work/doc.TXT"
expect 0 ""
{ columns 80; echo; } > "$work/doc.TXT"
expect 1 "line 1 has 80 columns of prose"
{ echo "  > $(columns 79 °)"; echo "  >"; } > "$work/doc.TXT"
expect 0 ""
{ echo "  > $(columns 80)"; } > "$work/doc.TXT"
expect 1 "line 1 has a report line of 80 columns after its quote mark"
{ echo "  | $(columns 81)"; } > "$work/doc.TXT"
expect 1 "line 1 has a screen row of 81 columns after its quote mark"
{ echo "  |$(columns 77)"; } > "$work/doc.TXT"
expect 1 "line 1 has 80 columns of prose"
{ echo "   | $(columns 75)"; } > "$work/doc.TXT"
expect 1 "line 1 has 80 columns of prose"
printf 'no line end' > "$work/doc.TXT"
expect 1 "no line end after the last line"
printf 'a\tb\nc \n' > "$work/doc.TXT"
expect 1 "line 2 ends in a blank"
exit $failed
