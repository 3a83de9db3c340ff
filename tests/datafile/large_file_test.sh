#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# R of a survey file far larger than the table, under a limit on the
# program's address space: the program must read the rows that fit, count
# the rest, keep the station it had, and end normally; its peak memory must
# be the table and a bounded buffer, not the file.
#   large_file_test.sh BINARY [MEGABYTES]     (default 150, as in the fault report)
set -u
binary=$(realpath "$1")
megabytes=${2:-150}
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../support/clean_env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/b"

# One record (13 lines, CR LF), repeated until the file has the size asked.
record=$'S1\r\nS0\r\n 123.4567 \r\n 98.76543 \r\n-2.5 \r\n c123.4567 t98.76543 i-2.5\r\n-54.31234 \r\n 82.40012 \r\n 1000.37 \r\n 1999.19 \r\n 0 \r\n 0 \r\na remark, with a comma\r'
header=$'Data for TRAVERO\r\nbig\r\n 0 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nx\\y\\z\\w\r\n'
record_bytes=$(( ${#record} + 1 ))
records=$(( megabytes * 1024 * 1024 / record_bytes ))
{ printf '%s' "$header"; yes "$record" | head -n $(( records * 13 )); } > "$work/b/huge.TRV"
size=$(stat -c %s "$work/b/huge.TRV")

# Start, capacity 100 (101 rows), bypass, assign X at 1,2; R of the file;
# list the coordinates (X first, then the file's rows); quit.
printf '\nnBANX\n1\n2\n\nRB:huge\nLNN' > "$work/keys"
yes k | head -n 101 | tr -d '\n' >> "$work/keys"
printf '\nQ' >> "$work/keys"

peak_file="$work/peak"
(
  cd "$work"
  ulimit -v 524288
  if [ -x /usr/bin/time ]; then
    env "${clean[@]}" TRAVERO_DRIVE_B="$work/b" /usr/bin/time -f %M -o "$peak_file" "$binary" < keys > transcript 2> stderr
  else
    env "${clean[@]}" TRAVERO_DRIVE_B="$work/b" "$binary" < keys > transcript 2> stderr
  fi
)
status=$?
failed=0
if [ "$status" != 0 ]; then
  echo "exit status $status, expected 0"; head -5 "$work/stderr"; failed=1
fi
expected="Read 100 stations; $(( records - 100 )) more did not fit in the table."
if ! grep -qxF "$expected" "$work/transcript"; then
  echo "no line |$expected| in the transcript:"; grep -n "Read\|Can't\|Now what" "$work/transcript" | head; failed=1
fi
if ! grep -qE '^X +1 +2$' "$work/transcript"; then
  echo "station X is not listed first as it was assigned"; grep -n -A3 "^TO " "$work/transcript" | head; failed=1
fi
if [ -f "$peak_file" ]; then
  peak=$(tail -1 "$peak_file")
  # The program, a 101-row table and a 64 KiB buffer: far below 32 MiB.
  if [ "$peak" -gt 32768 ]; then
    echo "peak memory ${peak} KiB reading a ${size}-byte file"; failed=1
  fi
  echo "read $size bytes ($records records); peak memory ${peak} KiB"
fi
exit $failed
