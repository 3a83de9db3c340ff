#!/usr/bin/env bash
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

# The check can fail: the same keys typed straight into the program, the
# variables left as they are, do write into the scratch directory.
for script in "${scripts[@]}"; do
  (cd "$root/cwd" && "$harness" --keys "$dir/$script.script" | "$binary" > /dev/null 2>&1)
done
for wanted in copy.TRV printer.prn; do
  [ -e "$root/scratch/$wanted" ] || { echo "control run: no $wanted in the scratch directory"; failed=1; }
done
compgen -G "$root/scratch/*.png" > /dev/null || { echo "control run: no picture"; failed=1; }
exit $failed
