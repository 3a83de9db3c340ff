#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The README's first command on a clean copy of the committed tree: the
# program alone builds with the tests off (so without GoogleTest), and the
# program it builds answers a key script.
set -euo pipefail
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../../tests/support/clean_env.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git archive HEAD | tar -x -C "$copy"
"$copy/build-and-run" --build-only
[ ! -e "$copy/build-release/travero_tests" ] || { echo "the tests were built"; exit 1; }
# With the tests off nothing of theirs is needed: a machine without
# GoogleTest, Google Benchmark or Python configures the program all the same.
cmake -S "$copy" -B "$copy/build-bare" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON \
  > "$copy/bare.log" 2>&1 || { cat "$copy/bare.log"; echo "the program needs a test tool"; exit 1; }

# Start, bypass the questions, assign station 1 at 100/200, shoot 2 from it
# 50 feet due east, list the coordinates, quit.
keys='x\nBAN1\n100\n200\nstart\nSN\n2\n\n90\n50\n\n\nL\n\n\n\n\nQ'
work=$(mktemp -d)
trap 'rm -rf "$copy" "$work"' EXIT
status=0
(cd "$work" && printf "$keys" | env "${clean[@]}" \
  "$copy/build-release/travero" > transcript 2> errors) || status=$?
failed=0
[ "$status" -eq 0 ] || { echo "exit status $status, not 0"; cat "$work/errors"; failed=1; }
for line in "I can't find it. Must be a new station." "COMPASS  90" "TAPE  50" \
            "1                   100       200" "2                   100       250" \
            "All done" "Good riddance!"; do
  tr -d '\a\f' < "$work/transcript" | grep -qxF "$line" || { echo "missing line: $line"; failed=1; }
done
if [ $failed -ne 0 ]; then
  echo "--- transcript"; cat "$work/transcript"
fi
env "${clean[@]}" "$copy/build-release/travero" --version
exit $failed
