#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The harness keeps the user's own directories out of the runs: with
# TRAVERO_DRIVE_A, TRAVERO_PRINTER and TRAVERO_PICTURES naming a scratch
# directory, scripts that write survey files, print and draw maps still pass,
# and nothing appears in the scratch directory, in the directory the harness
# is started from, or in its TMPDIR once it is done.
#   isolation_test.sh BINARY DIR
set -u
binary=$(realpath "$1") dir=$(realpath "$2")
harness=$(dirname "$(realpath "$0")")/run_script.sh
scripts=(datafile_round_trip maps_printer_dump)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/scratch" "$root/cwd" "$root/tmp"
failed=0

empty() {  # empty DIR WHAT
  if [ -n "$(ls -A "$1")" ]; then
    echo "$2: $(ls -A "$1" | tr '\n' ' ')"; failed=1
  fi
}

export TRAVERO_DRIVE_A=$root/scratch TRAVERO_PRINTER=$root/scratch/printer.prn \
       TRAVERO_PICTURES=$root/scratch
for script in "${scripts[@]}"; do
  if ! (cd "$root/cwd" && TMPDIR=$root/tmp "$harness" "$binary" "$dir" "$script"); then
    echo "$script fails with the variables exported"; failed=1
  fi
done
empty "$root/scratch" "written where TRAVERO_DRIVE_A, TRAVERO_PRINTER or TRAVERO_PICTURES point"
empty "$root/cwd" "written into the current directory"
empty "$root/tmp" "left in TMPDIR"

# The check can fail: typed straight into the program, the variables left
# as they are, a survey written, listed on the printer and mapped lands in
# the scratch directory.
cat > "$root/control.script" <<'KEYS'
x<Enter>B                                     # start-up, bypassed
AN1<Enter>0<Enter>0<Enter><Enter>             # station 1 at 0, 0
SN<Enter>2<Enter><Enter>90<Enter>100<Enter><Enter><Enter>  # a shot to 2
Wcopy<Enter>                                  # written on A:
L<Enter>y                                     # listed on the printer
M<Enter><Enter>x                              # mapped on the graphics screen
Q
KEYS
"$harness" --keys "$root/control.script" | (cd "$root/cwd" && "$binary" > /dev/null 2>&1)
for wanted in copy.TRV printer.prn; do
  [ -e "$root/scratch/$wanted" ] || { echo "control run: no $wanted in the scratch directory"; failed=1; }
done
compgen -G "$root/scratch/*.png" > /dev/null || { echo "control run: no picture"; failed=1; }
exit $failed
