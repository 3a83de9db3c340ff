#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Whole processes on the largest table: makes a survey file of 32 767
# stations with seven-digit numbers, then times five key scripts with
# hyperfine and reports each one's median and peak memory (GNU time's %M).
# Beside them, on the same file and in the same hyperfine run: build/safe_copy
# (the file read whole and saved as safely as W saves it, no parsing) and
# Survex's cavern on the same traverse (travero-export's .svx of the file),
# with the whole job's ratio to each.
#   bench/full_job.sh [--instructions] [BINARY] [RUNS]
#                                         (default build/travero, 9 runs)
# safe_copy and travero-export are taken from BINARY's directory. Needs
# Debian's hyperfine, time and survex (packages/bench-tests.txt). The
# program reads its keys from standard input, and hyperfine 1.15 has no
# input option, so each run is sh -c 'BINARY < KEYS > screen.txt'; "sh -c
# true" is timed beside them to show what the shell itself costs. With
# --instructions each job also runs once under valgrind's callgrind, whose
# count of the instructions run is the same from run to run however loaded
# the machine (an fsync's wait is no instruction: only the medians show it).
set -euo pipefail
instructions=false
if [ "${1:-}" = --instructions ]; then
  instructions=true
  shift
fi
binary=$(realpath "${1:-build/travero}")
runs=${2:-9}
tools=$(dirname "$binary")
safe_copy=$tools/safe_copy
exporter=$tools/travero-export
for program in "$safe_copy" "$exporter"; do
  [ -x "$program" ] || { echo "full_job.sh: $program is missing (build it first)" >&2; exit 1; }
done
if $instructions; then
  [ -n "$(command -v valgrind)" ] || { echo "full_job.sh: valgrind is missing" >&2; exit 1; }
fi
for tool in hyperfine /usr/bin/time cavern; do
  [ -n "$(command -v "$tool")" ] || { echo "full_job.sh: $tool is missing (packages/bench-tests.txt)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The survey: a traverse where each station is shot from the one before it,
# without a clinometer, seven significant digits in every reading (about
# 3.9 MB, as a field survey of that size would be); every bearing below 360,
# as the program and the exporter take no other.
awk 'BEGIN {
  printf "Data for TRAVERO\r\nS\r\n 7.5 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
  printf "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md\r\n"
  north = 1000; east = 2000
  for (i = 0; i < 32767; i++) {
    compass = (i * 37.12345) % 259 + 100.1234567
    tape = 10 + (i * 7.654321) % 89
    dn = tape * 0.5123457; de = -tape * 0.8123457
    if (i > 0) { north += dn; east += de }
    printf "S%d\r\nS%d\r\n %.7g \r\n %.7g \r\n 0 \r\n c%.7g t%.7g\r\n", i, (i ? i - 1 : 0), compass, tape, compass, tape
    printf " %.7g \r\n%.7g \r\n %.7g \r\n %.7g \r\n 0 \r\n 0 \r\n\r\n", dn, de, north, east
  }
}' > "$work/big.TRV"

"$exporter" -o "$work/big.svx" "$work/big.TRV"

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
# Every job's own command line, as the instruction counts run it too.
runs_of=()
for name in "${names[@]}"; do runs_of+=("$binary < $name.keys > screen.txt"); done
runs_of+=("$safe_copy big.TRV out.TRV" "cavern --quiet big.svx > cavern.txt")
labels+=("safe copy of the file" "cavern on the same traverse")
commands=("sh -c true")
for run in "${runs_of[@]}"; do commands+=("sh -c '$run'"); done
hyperfine -N --warmup 2 --runs "$runs" --prepare 'rm -f out.TRV' --export-json times.json \
  "${commands[@]}" > hyperfine.log 2>&1 || { cat hyperfine.log; exit 1; }

printf '%s bytes, %d stations: %s\n' "$(stat -c %s big.TRV)" 32767 big.TRV
printf '%-32s %10s %10s' "job" "median ms" "peak KiB"
if $instructions; then printf ' %14s' "instructions"; fi
printf '\n'
medians=$(awk '/"median"/ { gsub(/[",]/, ""); printf "%.2f\n", $2 * 1000 }' times.json)
mapfile -t median <<< "$medians"
printf '%-32s %10s %10s\n' "sh -c true" "${median[0]}" "-"
for i in "${!runs_of[@]}"; do
  rm -f out.TRV
  /usr/bin/time -f %M -o peak.txt sh -c "exec ${runs_of[$i]}"
  peak=$(tail -1 peak.txt)
  printf '%-32s %10s %10s' "${labels[$i]}" "${median[$((i + 1))]}" "$peak"
  if $instructions; then
    rm -f out.TRV
    count=$(sh -c "exec valgrind --tool=callgrind --callgrind-out-file=callgrind.out ${runs_of[$i]}" \
              2>&1 | sed -n 's/.*refs: *//p' | tr -d ,)
    printf ' %14s' "$count"
  fi
  printf '\n'
done
job=${median[5]}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'whole job / safe copy: %s (at most 1.5)\n' "$(ratio "$job" "${median[6]}")"
printf 'whole job / cavern: %s (at most 0.45)\n' "$(ratio "$job" "${median[7]}")"
printf 'start at 32 766 / start at 100: %s (at most 1.5)\n' "$(ratio "${median[2]}" "${median[1]}")"
