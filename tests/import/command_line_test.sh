#!/usr/bin/env bash
# The real importer's arguments, as the program's: --help names the manual
# page and how to report a fault and says to format readings as text, --version
# prints the version, the copyright of docs/copyright and the licence, the
# page names the same version, an answer that cannot be written (a file
# that may not grow, as on a full disk) is a failure in one line, and an
# option it does not know is one line on standard error and exit status 2.
#   command_line_test.sh TRAVERO-IMPORT DOCS_DIR VERSION
set -u
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../support/clean_env.sh"
# shellcheck source=tests/support/answer_checks.sh
. "$(dirname "$0")/../support/answer_checks.sh"
importer=$(realpath "$1") docs=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

env "${clean[@]}" "$importer" --help > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--help: exit status not 0"
[ -s "$work/err" ] && fail "--help wrote to standard error: $(cat "$work/err")"
grep -qF "See travero-import(1)." "$work/out" || fail "--help names no manual page"
grep -qF "into a date" "$work/out" || fail "--help does not warn of the spreadsheet's dates"
grep -qF "Reporting faults: send what travero-import --version prints" "$work/out" \
  || fail "--help says nothing of reports"

env "${clean[@]}" "$importer" --version > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--version: exit status not 0"
check_version_text "$work/out" travero-import "$version" "$docs"
grep -q "^\.TH TRAVERO-IMPORT 1 \"[^\"]*\" \"travero $version\"" "$docs/man/travero-import.1" \
  || fail "docs/man/travero-import.1 does not name travero $version on its .TH line"

check_unwritable_answers "$importer"

for arguments in "--bogus book.csv" "" "--tape furlongs book.csv"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  env "${clean[@]}" "$importer" $arguments < /dev/null > "$work/out" 2> "$work/err"
  status=$?
  [ $status -eq 2 ] || fail "'$arguments': exit status $status, not 2"
  [ -s "$work/out" ] && fail "'$arguments' wrote to standard output"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "'$arguments': not one line on standard error"
done
exit $failed
