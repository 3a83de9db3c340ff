#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The exporter's files compared byte for byte with the expected ones of
# golden/, so that a wrong byte shows even where no reader is installed. The
# survey is golden/survey.script typed into the real program, which writes
# it with W; each FORMAT is exported from it with the options that
# options_of gives and compared with golden/survey.FORMAT.
#   golden_test.sh TRAVERO TRAVERO-EXPORT [FORMAT...]           compare (all: dxf kml geojson)
#   golden_test.sh --update TRAVERO TRAVERO-EXPORT [FORMAT...]  write the expected files again
# After an intended change, `cmake --build build --target export-golden-update`
# writes them all; read the change with git diff before committing it.
set -euo pipefail
update=0
if [ "${1:-}" = --update ]; then
  update=1
  shift
fi
usage="usage: golden_test.sh [--update] TRAVERO TRAVERO-EXPORT [FORMAT...]"
travero=$(realpath "${1:?$usage}")
exporter=$(realpath "${2:?$usage}")
shift 2
here=$(cd "$(dirname "$0")" && pwd)
golden=$here/golden
# shellcheck source=tests/support/clean_env.sh
. "$here/../support/clean_env.sh"

# Each format and its options: the assigned station 1 at 250 feet, and for
# the globe's formats at a latitude and longitude.
options_of() {
  case $1 in
    dxf) echo "--elevation 1=250" ;;
    kml | geojson) echo "--origin 1=45.5,-122.6 --elevation 1=250" ;;
    *) echo "golden_test.sh: no golden file for the format $1" >&2; exit 2 ;;
  esac
}
[ $# -gt 0 ] || set -- dxf kml geojson

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/../e2e/run_script.sh" --keys "$golden/survey.script" > "$work/keys"
(cd "$work" && env "${clean[@]}" "$travero" < keys > transcript 2> errors) \
  || { echo "FAIL: the program ended with status $?"; cat "$work/errors"; exit 1; }
[ -f "$work/survey.TRV" ] || { echo "FAIL: the program wrote no survey.TRV"; exit 1; }

failed=0
for format in "$@"; do
  options=$(options_of "$format")
  name=survey.$format
  # A relative input name: the GeoJSON and KML carry it as their name.
  # shellcheck disable=SC2086 # the options are words
  (cd "$work" && env "${clean[@]}" "$exporter" $options -o "$name" survey.TRV 2> "$name.errors") \
    || { echo "FAIL: travero-export $options exited $?"; cat "$work/$name.errors"; failed=1; continue; }
  if [ $update -eq 1 ]; then
    cmp -s "$work/$name" "$golden/$name" || { cp "$work/$name" "$golden/$name"; echo "wrote $golden/$name"; }
  elif ! cmp -s "$work/$name" "$golden/$name"; then
    echo "FAIL: $name differs from $golden/$name:"
    diff -u --text --label expected --label exported "$golden/$name" "$work/$name" || true
    failed=1
  fi
done
exit $failed
