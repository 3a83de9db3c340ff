#!/usr/bin/env bash
# The real program's arguments: --help names the manual in the source tree's
# docs/ when run from a build tree, --version prints the version (the one
# the manual page names too), and any other argument is one line on
# standard error and exit status 2. With no argument the program runs its
# dialogue (here on a key script that quits).
#   check_command_line.sh BINARY DOCS_DIR VERSION
set -u
binary=$(realpath "$1") docs=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$binary" --help > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--help: exit status not 0"
[ -s "$work/err" ] && fail "--help wrote to standard error: $(cat "$work/err")"
grep -qxF "  $docs" "$work/out" || fail "--help does not name $docs on a line of its own"
[ -f "$docs/TRAVERO1.TXT" ] || fail "$docs/TRAVERO1.TXT is missing"

"$binary" --version > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--version: exit status not 0"
[ "$(cat "$work/out")" = "travero $version" ] || fail "--version printed: $(cat "$work/out")"

for argument in --helpp -x survey.TRV "" "--help --version"; do
  # shellcheck disable=SC2086  # the last case is two arguments
  if [ "$argument" = "--help --version" ]; then set -- --help --version; else set -- "$argument"; fi
  "$binary" "$@" < /dev/null > "$work/out" 2> "$work/err"
  status=$?
  [ $status -eq 2 ] || fail "'$*': exit status $status, not 2"
  [ -s "$work/out" ] && fail "'$*' wrote to standard output"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "'$*': not one line on standard error"
done

# The manual page names the same version.
grep -q "^\.TH TRAVERO 1 \"[^\"]*\" \"travero $version\"" "$docs/man/travero.1" \
  || fail "docs/man/travero.1 does not name travero $version on its .TH line"

# No argument: the dialogue, as ever; Q ends it with status 0.
printf 'x\nBQ' | (cd "$work" && env -u TRAVERO_PRINTER -u TRAVERO_PICTURES "$binary") \
  > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "a run that quits: exit status not 0"
grep -qxF "Good riddance!" "$work/out" || fail "a run that quits did not say Good riddance!"
exit $failed
