#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What the importer's command line says beyond what every batch tool's does
# (tests/export/command_line_test.sh): --help warns of the dates a
# spreadsheet makes of readings and says how to report a fault, the manual
# page names the version, and a bad option or no book is one line on
# standard error, exit status 2, and nothing on standard output; standard
# output that is the book is refused.
#   command_line_test.sh TRAVERO-IMPORT DOCS_DIR VERSION
set -u
importer=$1 docs=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$importer" --help > "$work/help" 2> /dev/null < /dev/null
grep -qF "into a date" "$work/help" || fail "--help does not warn of the spreadsheet's dates"
grep -qF "Reporting faults: send what travero-import --version prints" "$work/help" \
  || fail "--help says nothing of reports"
grep -q "^\.TH TRAVERO-IMPORT 1 \"[^\"]*\" \"travero $version\"" "$docs/man/travero-import.1" \
  || fail "docs/man/travero-import.1 does not name travero $version on its .TH line"

for arguments in "--bogus book.csv" "" "--tape furlongs book.csv" "a.csv b.csv"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$importer" $arguments < /dev/null > "$work/out" 2> "$work/err"
  status=$?
  [ $status -eq 2 ] || fail "'$arguments': exit status $status, not 2"
  [ -s "$work/out" ] && fail "'$arguments' wrote to standard output"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "'$arguments': not one line on standard error"
done
# Standard output appended to the book itself: refused, and said of
# standard output; the book as it was.
printf 'to,north,east\n1,0,0\n' > "$work/book.csv"
cp "$work/book.csv" "$work/before.csv"
"$importer" "$work/book.csv" >> "$work/book.csv" 2> "$work/err"
status=$?
[ $status -eq 2 ] || fail "output onto the book: exit status $status, not 2"
grep -qxF "travero-import: standard output: is the file being read ($work/book.csv), which the import would destroy: nothing was written" "$work/err" \
  || fail "output onto the book: $(cat "$work/err")"
cmp -s "$work/book.csv" "$work/before.csv" || fail "output onto the book changed it"
exit $failed
