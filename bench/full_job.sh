#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Whole processes on the largest table: makes a survey file of 32 767
# stations with seven-digit numbers, then times five key scripts with
# hyperfine and reports each one's median and peak memory (GNU time's %M).
#   bench/full_job.sh [--instructions] [BINARY] [RUNS]
#                                         (default build/travero, 9 runs)
# Needs Debian's hyperfine and time (packages/bench-tests.txt). The program
# reads its keys from standard input, and hyperfine 1.15 has no input
# option, so each run is sh -c 'BINARY < KEYS > /dev/null'; "sh -c true" is
# timed beside them to show what the shell itself costs. With
# --instructions each job also runs once under valgrind's callgrind, whose
# count of the instructions run is the same from run to run however loaded
# the machine.
set -euo pipefail
instructions=false
if [ "${1:-}" = --instructions ]; then
  instructions=true
  shift
fi
binary=$(realpath "${1:-build/travero}")
runs=${2:-9}
if $instructions; then
  command -v valgrind >/dev/null || { echo "full_job.sh: valgrind is missing" >&2; exit 1; }
fi
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "full_job.sh: $tool is missing (packages/bench-tests.txt)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The survey: a traverse where each station is shot from the one before it,
# without a clinometer, seven significant digits in every reading (about
# 3.9 MB, as a field survey of that size would be).
awk 'BEGIN {
  printf "Data for TRAVERO\r\nS\r\n 7.5 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
  printf "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md\r\n"
  north = 1000; east = 2000
  for (i = 0; i < 32767; i++) {
    compass = (i * 37.12345) % 260 + 100.1234567
    tape = 10 + (i * 7.654321) % 89
    dn = tape * 0.5123457; de = -tape * 0.8123457
    if (i > 0) { north += dn; east += de }
    printf "S%d\r\nS%d\r\n %.7g \r\n %.7g \r\n 0 \r\n c%.7g t%.7g\r\n", i, (i ? i - 1 : 0), compass, tape, compass, tape
    printf " %.7g \r\n%.7g \r\n %.7g \r\n %.7g \r\n 0 \r\n 0 \r\n\r\n", dn, de, north, east
  }
}' > "$work/big.TRV"

# Start (any key for the banner), the capacity question, bypass the rest.
big='xY32766\nB'
printf 'xNBQ' > "$work/q100.keys"
printf "${big}Q" > "$work/q32766.keys"
printf "${big}Rbig\nQ" > "$work/read.keys"
# D: suppress the display, change nothing, recalculate all of them.
printf "${big}Rbig\nDYNYYQ" > "$work/recalc.keys"
printf "${big}Rbig\nDYNYYWout\nQ" > "$work/write.keys"

export TRAVERO_DRIVE_A=$work
cd "$work"
names=(q100 q32766 read recalc write)
labels=("start and Q, capacity 100" "start and Q, capacity 32 766" "R of the file"
        "R and recalculation of all" "R + recalculation + W + Q")
commands=("sh -c true")
for name in "${names[@]}"; do commands+=("sh -c '$binary < $name.keys > /dev/null'"); done
hyperfine -N --warmup 2 --runs "$runs" --prepare 'rm -f out.TRV' --export-json times.json \
  "${commands[@]}" > hyperfine.log 2>&1 || { cat hyperfine.log; exit 1; }

printf '%s bytes, %d stations: %s\n' "$(stat -c %s big.TRV)" 32767 big.TRV
printf '%-32s %10s %10s' "job" "median ms" "peak KiB"
if $instructions; then printf ' %14s' "instructions"; fi
printf '\n'
medians=$(awk '/"median"/ { gsub(/[",]/, ""); printf "%.2f\n", $2 * 1000 }' times.json)
mapfile -t median <<< "$medians"
printf '%-32s %10s %10s\n' "sh -c true" "${median[0]}" "-"
for i in "${!names[@]}"; do
  rm -f out.TRV
  peak=$(/usr/bin/time -f %M "$binary" < "${names[$i]}.keys" 2>&1 > /dev/null | tail -1)
  printf '%-32s %10s %10s' "${labels[$i]}" "${median[$((i + 1))]}" "$peak"
  if $instructions; then
    rm -f out.TRV
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$binary" \
              < "${names[$i]}.keys" 2>&1 > /dev/null | sed -n 's/.*refs: *//p' | tr -d ,)
    printf ' %14s' "$count"
  fi
  printf '\n'
done
