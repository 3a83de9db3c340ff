#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Where reports of faults go, in the manual pages: each page of docs/man, as
# it stands, sends them to whoever provided the copy; the copy that a build
# with TRAVERO_BUG_REPORT set installs names the address instead, as typed
# (a backslash, a hyphen or a leading point are no roff to it), and reads
# without a warning; a page that lost the line to put it on stops the build.
#   check_bug_report_pages.sh SOURCE_DIR
set -u
root=$1
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
reporting() {  # PAGE: the text of its REPORTING BUGS section, as man shows it
  MANWIDTH=200 LC_ALL=C.UTF-8 man --no-hyphenation --no-justification -l "$1" 2> /dev/null \
    | awk '/^REPORTING BUGS/ { on = 1; next } on && /^[A-Z]/ { exit } on' | tr -s ' \n' '  '
}
configure() {  # PAGE ADDRESS OUT
  cmake -DINPUT="$1" -DADDRESS="$2" -DOUTPUT="$3" -P "$root/cmake/bug_report_page.cmake" \
    > "$work/cmake.log" 2>&1
}

for page in "$root"/docs/man/*.1; do
  name=$(basename "$page")
  reporting "$page" | grep -qF "Send it to whoever provided this copy." \
    || fail "$name does not send reports to whoever provided the copy: $(reporting "$page")"
  reporting "$page" | grep -qF -- "--version" || fail "$name does not ask for the version"
  for address in 'https://bugs-travero.example.net/new\issue' '.reports@example.net'; do
    if ! configure "$page" "$address" "$work/$name"; then
      fail "$name could not be configured with $address: $(cat "$work/cmake.log")"
      continue
    fi
    reporting "$work/$name" | grep -qF "Send it to $address." \
      || fail "$name configured with $address shows: $(reporting "$work/$name")"
    grep -qF "whoever provided" "$work/$name" && fail "$name configured still names whoever provided it"
    "$here/check_man_pages.sh" "$work/$name" > "$work/check.log" \
      || fail "$name configured with $address: $(cat "$work/check.log")"
  done
  grep -vxF "whoever provided this copy." "$page" > "$work/lost.1"
  configure "$work/lost.1" "reports@example.net" "$work/out.1" \
    && fail "a page without the line for the address was configured all the same"
done
exit $failed
