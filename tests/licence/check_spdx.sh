#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every source file of the tree names its licence in its first line (after
# a "#!" line): C++ with "//", scripts and CMake with "#". Lists the files
# that do not, and fails when there is one. Run from anywhere; the tree is
# the one this script is in, as git knows it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
line='SPDX-License-Identifier: GPL-2.0-or-later'
missing=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  case $file in
    *.cpp | *.h) want="// $line" ;;
    *) want="# $line" ;;
  esac
  first=$(head -n 1 "$file")
  if [[ $first == '#!'* ]]; then
    first=$(sed -n 2p "$file")
  fi
  if [ "$first" != "$want" ]; then
    echo "no licence line: $file"
    missing=1
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' '*CMakeLists.txt' \
           .ci/run build-and-run build-and-test 'scripts/*')
exit $missing
