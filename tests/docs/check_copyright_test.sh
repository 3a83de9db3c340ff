#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The copyright check catches what it is there to catch: a licence named
# with no text, a line that is neither a field nor its continuation, a
# project under another licence, a COPYING that is not the GPL 2, a library
# the programs are built with that the file does not name.
#   check_copyright_test.sh CHECKER
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs"
printf '%s\n' "                    GNU GENERAL PUBLIC LICENSE" "                       Version 2, June 1991" \
  > "$work/COPYING"
failed=0
expect() {  # STATUS NEEDLE
  python3 "$checker" "$work" > "$work/out" 2>&1
  local status=$?
  if [ "$status" != "$1" ] || { [ -n "$2" ] && ! grep -qF -- "$2" "$work/out"; }; then
    echo "FAIL: expected status $1 and '$2'; got $status:"; cat "$work/out"; failed=1
  fi
}
good() {
  cat <<'TXT'
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: travero

Files: *
Copyright: 2026 the TRAVERO project
License: GPL-2+

License: GPL-2+
 The text.
TXT
}
good > "$work/docs/copyright"
expect 0 ""
good | sed '6s/GPL-2+/MIT/' > "$work/docs/copyright"
expect 1 "the licence MIT has no text"
good | sed 's/^ The text.$/The text./' > "$work/docs/copyright"
expect 1 "neither a field nor a continuation: The text."
good | sed '6s/GPL-2+/MIT/; 8s/GPL-2+/MIT/' > "$work/docs/copyright"
expect 1 "Files: * is not under GPL-2+"
# A library of a build list must be named; one of a tests list need not be,
# and a name that only begins a longer word (proj in project) is no name.
mkdir -p "$work/packages"
printf '%s\n' "# the build" "libproj-dev  # PROJ" "libeigen3-dev" "cmake" > "$work/packages/export.txt"
printf '%s\n' "libgtest-dev" > "$work/packages/tests.txt"
printf '%s\n' "libgmock-dev" > "$work/packages/unit-tests.txt"
good > "$work/docs/copyright"
expect 1 "names no eigen, which the programs are built with (libeigen3-dev, packages/)"
grep -qF "names no proj" "$work/out" || { echo "FAIL: 'project' taken for PROJ"; failed=1; }
{ good; echo; echo "Comment: PROJ (Expat) and Eigen (MPL-2.0)."; } > "$work/docs/copyright"
expect 0 ""
rm -r "$work/packages"
good > "$work/docs/copyright"
echo "GNU LESSER GENERAL PUBLIC LICENSE" > "$work/COPYING"
expect 1 "COPYING is not the GNU GPL version 2"
exit $failed
