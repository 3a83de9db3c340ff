#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A batch tool's --help and --version (the real exporter's, or the
# importer's): each answers alone with exit status 0, --version with the
# tool's name and version, the copyright of docs/copyright and the licence,
# --help naming the tool's manual page and its exit statuses, the first of
# them decides, -h is --help as in the program, and an answer that cannot be
# written (a file that may not grow, as on a full disk) is an error with one
# line on standard error.
#   command_line_test.sh TOOL DOCS_DIR VERSION
set -u
# shellcheck source=tests/support/full_file.sh
. "$(dirname "$0")/../support/full_file.sh"
tool=$1 docs=$2 version=$3
name=$(basename "$tool")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for option in --help --version; do
  "$tool" "$option" > "$work/$option" 2> "$work/err" < /dev/null
  [ $? -eq 0 ] || fail "$option: exit status not 0"
  [ -s "$work/err" ] && fail "$option wrote to standard error: $(cat "$work/err")"
done
[ "$(head -n 1 "$work/--version")" = "$name $version" ] \
  || fail "--version printed: $(head -n 1 "$work/--version")"
copyright=$(sed -n 's/^Copyright: //p' "$docs/copyright" | head -n 1)
grep -qxF "Copyright (C) $copyright." "$work/--version" \
  || fail "--version does not print the copyright of docs/copyright ($copyright)"
grep -qF "GNU GPL version 2 or later" "$work/--version" || fail "--version names no licence"
grep -qF "man $name" "$work/--help" || fail "--help does not name the manual page"
grep -qF "Exit status:" "$work/--help" || fail "--help does not tell the exit statuses"

for arguments in "-h" "--help --version" "-h --bogus" "--version --help" "--version x y"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$tool" $arguments > "$work/out" 2> "$work/err" < /dev/null
  status=$?
  [ $status -eq 0 ] || fail "'$arguments': exit status $status, not 0"
  case $arguments in -h*|--help*) answer=--help ;; *) answer=--version ;; esac
  cmp -s "$work/out" "$work/$answer" || fail "'$arguments' did not print the answer to $answer"
done

for option in --help --version; do
  err=$(to_full_file "$tool" "$option")
  [ "$(printf '%s\n' "$err" | tail -n 1)" = "status 2" ] \
    || fail "$option to a file that cannot grow: $err"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 2 ] \
    || fail "$option to a file that cannot grow: not one line on standard error: $err"
done
exit $failed
