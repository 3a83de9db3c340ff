#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program's arguments: --help names the manual in the source tree's
# docs/ when run from a build tree (where TRAVERO1.DOC, the help notice's
# name for it, reads as the manual too), --version prints the version (the
# one the manual page names too) and the copyright of docs/copyright, the
# first argument decides, an answer that cannot be written is a failure,
# and any other argument is one line on standard error and exit status 2.
# With no argument the program runs its dialogue (here on a key script that
# quits), the key scripts of the manual page run to Q, and the example key
# script of the manual shows what the manual says it shows.
#   check_command_line.sh BINARY DOCS_DIR VERSION
set -u
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../support/clean_env.sh"
# shellcheck source=tests/support/full_file.sh
. "$(dirname "$0")/../support/full_file.sh"
binary=$(realpath "$1") docs=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

env "${clean[@]}" "$binary" --help > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--help: exit status not 0"
[ -s "$work/err" ] && fail "--help wrote to standard error: $(cat "$work/err")"
grep -qxF "  $docs" "$work/out" || fail "--help does not name $docs on a line of its own"
[ -f "$docs/TRAVERO1.TXT" ] || fail "$docs/TRAVERO1.TXT is missing"
cmp -s "$docs/TRAVERO1.DOC" "$docs/TRAVERO1.TXT" \
  || fail "$docs/TRAVERO1.DOC, the help notice's name, does not read as the manual"
cp "$work/out" "$work/help"

env "${clean[@]}" "$binary" --version > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--version: exit status not 0"
[ "$(head -n 1 "$work/out")" = "travero $version" ] || fail "--version printed: $(cat "$work/out")"
copyright=$(sed -n 's/^Copyright: //p' "$docs/copyright" | head -n 1)
[ -n "$copyright" ] || fail "docs/copyright has no Copyright: field"
grep -qxF "Copyright (C) $copyright." "$work/out" \
  || fail "--version does not print the copyright of docs/copyright ($copyright)"
grep -qF "GNU GPL version 2 or later" "$work/out" || fail "--version names no licence"
while IFS= read -r line; do
  grep -qxF "    $line" "$docs/TRAVERO1.TXT" || fail "TRAVERO1.TXT does not show --version's line: $line"
done < "$work/out"
cp "$work/out" "$work/version"

# The first argument decides; -h is --help.
for arguments in "-h" "--help --version" "-h --bogus" "--version --help" "--version x"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  env "${clean[@]}" "$binary" $arguments < /dev/null > "$work/out" 2> "$work/err"
  status=$?
  [ $status -eq 0 ] || fail "'$arguments': exit status $status, not 0"
  [ -s "$work/err" ] && fail "'$arguments' wrote to standard error: $(cat "$work/err")"
  case $arguments in -h*|--help*) answer=help ;; *) answer=version ;; esac
  cmp -s "$work/out" "$work/$answer" || fail "'$arguments' did not print the $answer"
done

for argument in --helpp -x survey.TRV "" "x --help" "--bogus --version"; do
  # shellcheck disable=SC2086  # the last cases are two arguments
  case $argument in *" "*) set -- $argument ;; *) set -- "$argument" ;; esac
  env "${clean[@]}" "$binary" "$@" < /dev/null > "$work/out" 2> "$work/err"
  status=$?
  [ $status -eq 2 ] || fail "'$*': exit status $status, not 2"
  [ -s "$work/out" ] && fail "'$*' wrote to standard output"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "'$*': not one line on standard error"
done

# An answer that cannot be written (here a file that may not grow, as on a
# full disk) is a failure in one line of standard error, not a silent 0.
for option in --help --version; do
  err=$(to_full_file env "${clean[@]}" "$binary" "$option")
  [ "$(printf '%s\n' "$err" | tail -n 1)" = "status 2" ] \
    || fail "$option to a file that cannot grow: $err"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 2 ] \
    || fail "$option to a file that cannot grow: not one line on standard error: $err"
done

# The manual page names the same version.
grep -q "^\.TH TRAVERO 1 \"[^\"]*\" \"travero $version\"" "$docs/man/travero.1" \
  || fail "docs/man/travero.1 does not name travero $version on its .TH line"

# No argument: the dialogue, as ever; Q ends it with status 0.
printf 'x\nBQ' | (cd "$work" && env "${clean[@]}" "$binary") \
  > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "a run that quits: exit status not 0"
grep -qxF "Good riddance!" "$work/out" || fail "a run that quits did not say Good riddance!"
# The manual page's key scripts (all but the report's placeholder 'keys')
# run to Q.
scripts=$(sed -n 's/^printf \\(aq\(.*\)\\(aq .*/\1/p' "$docs/man/travero.1" | grep -vxF keys)
[ -n "$scripts" ] || fail "no key script in docs/man/travero.1"
while IFS= read -r script; do
  keys=${script//\\e/\\}
  # shellcheck disable=SC2059  # the keys are the format, as in the page
  printf "$keys" | (cd "$work" && env "${clean[@]}" "$binary") > "$work/out" 2> "$work/err"
  status=$?
  [ $status -eq 0 ] && grep -qxF "Good riddance!" "$work/out" \
    || fail "the manual page's key script $script: status $status, $(cat "$work/err")"
done <<< "$scripts"

# The manual's example of a scripted run does what the manual says.
keys=$(sed -n "s/^    printf '\\(.*\\)' \\\\\$/\\1/p" "$docs/TRAVERO1.TXT")
[ -n "$keys" ] || fail "no example key script in TRAVERO1.TXT"
# shellcheck disable=SC2059  # the keys are the format, as in the manual
printf "$keys" | (cd "$work" && env "${clean[@]}" "$binary") \
  > "$work/out" 2> "$work/err" || fail "the manual's key script: exit status not 0"
# The listing the manual shows after it, as a quoted screen: from the first
# "TO ... NORTH" heading after the key script to "All done".
expected=$(awk '/^    printf / { seen = 1 } seen && /^  \| TO +NORTH +EAST$/ { on = 1 }
                on { sub(/^  \| /, ""); print } on && /^All done$/ { exit }' "$docs/TRAVERO1.TXT")
[ "$(printf '%s\n' "$expected" | wc -l)" -eq 4 ] || fail "no example listing in TRAVERO1.TXT"
printf '%s\n' "$expected" | while IFS= read -r line; do
  grep -qxF "$line" "$work/out" || echo "FAIL: the manual's key script did not show: $line"
done | grep . && failed=1
exit $failed
