#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The tree stays as .clang-format and .clang-tidy say: every C++ file that
# git tracks is formatted, and clang-tidy finds nothing in src/, its sources
# and each of its headers on its own (so that a header no source includes is
# checked too). clang-tidy reads the compile commands of a configured build;
# it runs on every core at once. Runs by hand from anywhere:
#   .ci/checks/15-format-tidy.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in clang-format clang-tidy; do
  command -v "$tool" > /dev/null || {
    echo "$tool is not installed: scripts/install-packages.sh packages/lint-tests.txt"
    exit 1
  }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror 2>&1 \
  || { echo "FAIL: not formatted (clang-format -i FILE mends it)"; failed=1; }

# Only the compile commands are needed, not a build; the tests' sources are
# not tidied, so their tools need not be there.
cmake -S . -B "$work/build" -DBUILD_TESTING=OFF > "$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; exit 1; }
# One log a file; a finding is an error, so clang-tidy exits non-zero on it.
tidy_one() {
  local log
  log=$2/$(printf '%s' "$3" | tr / _).log
  clang-tidy -p "$1" --quiet --warnings-as-errors='*' "$3" > "$log" 2>&1 || echo "$3" >> "$log.failed"
}
export -f tidy_one
git ls-files -z -- 'src/*.cpp' 'src/*.h' \
  | xargs -0 -n 1 -P "$(nproc)" bash -c 'tidy_one "$@"' _ "$work/build" "$work"
shopt -s nullglob
failures=("$work"/*.failed)
if [ ${#failures[@]} -ne 0 ]; then
  # A header's finding shows once, not once for every source that includes it.
  for failure in "${failures[@]}"; do
    grep -vE '^[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated\.$' "${failure%.failed}" || true
  done | awk 'function flush() { if (block != "" && !seen[block]++) printf "%s", block; block = "" }
             /^\/.*:[0-9]+:[0-9]+: / { flush() }
             { block = block $0 "\n" }
             END { flush() }'
  echo "FAIL: clang-tidy's findings are above (in ${#failures[@]} of its runs)"
  failed=1
fi
exit $failed
