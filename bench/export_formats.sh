#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The exporter against cavern, whole processes: makes a chain of 32 767
# stations (each shot from the one before, with a clinometer and a
# declination, seven-digit readings whose deltas are what the program's
# reduction gives, a remark on every tenth), exports it once to .svx as the
# reference that cavern reads, then times cavern on it and the exporter to
# every format with hyperfine, and prints each one's median, its ratio to
# cavern's median beside it and the ratio it must keep within.
#   bench/export_formats.sh [--instructions] [EXPORTER] [RUNS]
#                                        (default build/travero-export, 15 runs)
# With --instructions each run is also counted once under valgrind's
# callgrind, which gives the same count however loaded the machine is (the
# wall times are not: other builds share it), and compared with cavern's
# count. The last column says whether the export loaded PROJ (the dynamic
# loader's own account, LD_DEBUG=files): only the formats on the globe
# may. Needs hyperfine, valgrind
# (packages/bench-tests.txt) and cavern (packages/export-tests.txt).
set -euo pipefail
instructions=false
if [ "${1:-}" = --instructions ]; then
  instructions=true
  shift
fi
exporter=$(realpath "${1:-build/travero-export}")
runs=${2:-15}
tools=(hyperfine cavern)
if $instructions; then tools+=(valgrind); fi
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null ||
    { echo "export_formats.sh: $tool is missing (packages/bench-tests.txt, export-tests.txt)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The chain: a declination of 7.5 and a clinometer in degrees in the
# header; every reading rounded to seven digits before the deltas are
# reduced from it, as the program reduces what was typed.
awk 'BEGIN {
  printf "Data for TRAVERO\r\nS\r\n 7.5 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
  printf "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md\r\n"
  printf "S0\r\nS0\r\n 0 \r\n 0 \r\n 0 \r\n c0 t0\r\n 0 \r\n 0 \r\n 1000 \r\n 2000 \r\n 0 \r\n 0 \r\nbench mark\r\n"
  north = 1000; east = 2000; perRadian = 57.29578
  for (i = 1; i < 32767; i++) {
    compass = sprintf("%.7g", (i * 37.12345) % 360) + 0
    tape = sprintf("%.7g", 10 + (i * 7.654321) % 89) + 0
    clino = sprintf("%.7g", (i * 13.71234) % 50 - 25) + 0
    level = tape * cos(clino / perRadian)
    dn = cos((compass - 7.5) / perRadian) * level; de = sin((compass - 7.5) / perRadian) * level
    north += dn; east += de
    printf "S%d\r\nS%d\r\n %.7g \r\n %.7g \r\n %.7g \r\n c%.7g t%.7g i%.7g\r\n", i, i - 1,
           compass, tape, clino, compass, tape, clino
    printf " %.7g \r\n %.7g \r\n %.7g \r\n %.7g \r\n 0 \r\n 0 \r\n%s\r\n", dn, de, north, east,
           i % 10 == 0 ? "peg " i : ""
  }
}' | sed 's/^ -/-/' > chain.TRV
"$exporter" --format svx -o chain.svx chain.TRV

formats=(csv pnezd svx svg geojson dxf kml)
limits=(0.5 0.5 0.5 1.2 1.2 1.5 1.5)
options() {  # station S0 placed near Boston for the formats on the globe
  case $1 in geojson | kml) printf '%s\n' --origin "S0=42.5,-71.25" ;; esac
}
run_of() {  # the command line of one job, one word a line
  if [ "$1" = cavern ]; then
    printf '%s\n' cavern --quiet --no-auxiliary-files --output=cavern.3d chain.svx
  else
    printf '%s\n' "$exporter" --format "$1"
    options "$1"
    printf '%s\n' -o "out.$1" chain.TRV
  fi
}
# Each format is timed beside cavern, in one hyperfine run of the two, so
# that its ratio compares runs made at about the same time: the load of a
# shared machine comes and goes.
median_of() {  # the median of hyperfine's JSON command N, in ms
  awk -v n="$2" '/"median"/ { if (i++ == n) { gsub(/[",]/, ""); printf "%.2f", $2 * 1000 } }' "$1"
}
count() {  # instructions of one run of the job
  mapfile -t words < <(run_of "$1")
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "${words[@]}" 2>&1 >/dev/null |
    sed -n 's/.*refs: *//p' | tr -d ,
}
loads_proj() {
  mapfile -t words < <(run_of "$1")
  # Read to the end: grep -q would stop the run with a broken pipe.
  loaded=$(LD_DEBUG=files "${words[@]}" 2>&1 >/dev/null | grep -c 'file=libproj' || true)
  if [ "$loaded" -gt 0 ]; then echo yes; else echo no; fi
}

printf '%s bytes, 32767 stations, %s bytes of svx for cavern\n' \
  "$(stat -c %s chain.TRV)" "$(stat -c %s chain.svx)"
printf '%-8s %10s %10s %8s %8s' format "cavern ms" "median ms" ratio within
if $instructions; then
  reference=$(count cavern)
  printf ' %14s %8s' instructions ratio
fi
printf ' %6s\n' PROJ
mapfile -t cavern < <(run_of cavern)
for i in "${!formats[@]}"; do
  format=${formats[$i]}
  mapfile -t words < <(run_of "$format")
  hyperfine -N --warmup 3 --runs "$runs" --export-json "$format.json" "${cavern[*]}" \
    "${words[*]}" > hyperfine.log 2>&1 || { cat hyperfine.log; exit 1; }
  c=$(median_of "$format.json" 0)
  m=$(median_of "$format.json" 1)
  printf '%-8s %10s %10s %8s %8s' "$format" "$c" "$m" \
    "$(awk -v a="$m" -v b="$c" 'BEGIN { printf "%.2f", a / b }')" "${limits[$i]}"
  if $instructions; then
    n=$(count "$format")
    printf ' %14s %8s' "$n" "$(awk -v a="$n" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')"
  fi
  printf ' %6s\n' "$(loads_proj "$format")"
done
