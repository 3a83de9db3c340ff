#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real exporter loads PROJ only for an export on the globe: the
# dynamic loader's own account of the files it loads (LD_DEBUG=files) names
# no libproj for the formats of the plane, and names it for GeoJSON and KML
# (which shows that the account is read right), whose places must still
# come out.
#   proj_loading_test.sh EXPORTER
set -u
exporter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A station assigned and one shot from it, as the program writes them.
printf 'Data for TRAVERO\r\n\r\n 0 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n' > "$work/s.TRV"
printf 'TRAVERO1\\The TRAVERO project\\see README.md\\see README.md\r\n' >> "$work/s.TRV"
printf 'A\r\nA\r\n 0 \r\n 0 \r\n 0 \r\n c0 t0\r\n 0 \r\n 0 \r\n 1000 \r\n 2000 \r\n 0 \r\n 0 \r\n\r\n' >> "$work/s.TRV"
printf 'B\r\nA\r\n 90 \r\n 100 \r\n 0 \r\n c90 t100\r\n 0 \r\n 100 \r\n 1000 \r\n 2100 \r\n 0 \r\n 0 \r\n\r\n' >> "$work/s.TRV"

loads_proj() {  # FORMAT [OPTIONS...]: whether the export loaded libproj
  local format=$1
  shift
  LD_DEBUG=files "$exporter" --format "$format" "$@" -o "$work/out.$format" "$work/s.TRV" \
    2> "$work/loader" > /dev/null || fail "$format: the export failed: $(grep -v '^ *[0-9]*:' "$work/loader")"
  grep -q 'file=libproj' "$work/loader"
}

for format in csv pnezd svx dxf svg report; do
  if loads_proj "$format"; then fail "$format: PROJ was loaded"; fi
done
for format in geojson kml; do
  loads_proj "$format" --origin A=42.5,-71.25 || fail "$format: PROJ was not loaded"
  grep -q -- '-71\.25' "$work/out.$format" || fail "$format: station A is not at its longitude"
done
exit $failed
