#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the fuzz targets of a fuzz build on their seed corpora.
#
#   tests/fuzz/run.sh [--seconds N] [--corpus DIR] [--parallel] BUILD_DIR [TARGET...]
#
# BUILD_DIR is the fuzz preset's build (build-fuzz); TARGET is a target's
# name without "_fuzzer" (default: every one). Each runs for N seconds
# (default 30) on a corpus made of its seeds: tests/fuzz/corpus/TARGET, and
# for the program the keys of every tests/e2e/*.script (typed as a script
# and at a terminal), for the survey file reader and the value reader every
# file of tests/e2e/*.files. Without --corpus the corpus is a copy in a
# temporary directory, removed afterwards, so that nothing is written into
# the tree; with --corpus it is DIR/TARGET, seeded the first time and kept
# and grown from one run to the next. --parallel runs the targets at the
# same time instead of one after the other.
#
# FUZZ_FLAGS in the environment adds libFuzzer options (for instance
# "-len_control=0" to try long inputs from the start).
#
# A crash, a leak, a sanitizer report, an input that runs longer than 20
# seconds or takes more than 2 GB fails the run: the input that did it is
# kept in the directory named at the end, and the run exits 1.
set -euo pipefail

# The whole script is one function, read before any of it runs, and the line
# that calls it ends the script, so that a long run is not thrown off by an
# edit of this file meanwhile.
main() {
  here=$(cd "$(dirname "$0")" && pwd)
  root=$(cd "$here/../.." && pwd)

  seconds=30
  corpus_root=
  parallel=0
  while [ $# -gt 0 ]; do
    case $1 in
      --seconds) seconds=$2; shift 2 ;;
      --corpus) corpus_root=$2; shift 2 ;;
      --parallel) parallel=1; shift ;;
      -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
      *) break ;;
    esac
  done
  [ $# -ge 1 ] || { awk 'NR > 1 && !/^#/ { exit } NR > 1' "$0" >&2; exit 2; }
  build=$(cd "$1" && pwd)
  shift
  targets=("$@")
  if [ ${#targets[@]} -eq 0 ]; then
    for source in "$here"/*_fuzzer.cpp; do
      name=$(basename "$source" .cpp)
      targets+=("${name%_fuzzer}")
    done
  fi

  work=$(mktemp -d)
  artifacts=$(mktemp -d "${TMPDIR:-/tmp}/travero-fuzz-artifacts.XXXXXX")
  trap 'rm -rf "$work"' EXIT

  # Seeds of TARGET into DIR.
  seed() {
    local target=$1 dir=$2
    mkdir -p "$dir"
    if [ -d "$here/corpus/$target" ]; then cp "$here/corpus/$target"/* "$dir"/; fi
    case $target in
      program)
        # Each as a script, and as typed at a terminal (0xFF 0x01).
        for script in "$root"/tests/e2e/*.script; do
          keys=$dir/e2e-$(basename "$script" .script)
          "$root/tests/e2e/run_script.sh" --keys "$script" > "$keys"
          { printf '\377\001'; cat "$keys"; } > "$keys-terminal"
        done
        ;;
      survey_file)
        # A table of 100 rows ("d"), read 5 bytes at a time through a buffer
        # of 64 ("5"), no fault, then the file.
        for file in "$root"/tests/e2e/*.files/*; do
          [ -f "$file" ] || continue
          { printf 'd5\000'; cat "$file"; } > "$dir/e2e-$(basename "$(dirname "$file")" .files)-$(basename "$file")"
        done
        ;;
      file_values)
        # A buffer of 21 bytes ("\005"), read 3 bytes at a time ("\003").
        for file in "$root"/tests/e2e/*.files/*; do
          [ -f "$file" ] || continue
          { printf '\005\003'; cat "$file"; } > "$dir/e2e-$(basename "$(dirname "$file")" .files)-$(basename "$file")"
        done
        ;;
    esac
  }

  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

  # Runs TARGET; its output goes to $work/TARGET.log.
  run_target() {
    local target=$1 binary=$build/tests/fuzz/${1}_fuzzer corpus
    if [ -n "$corpus_root" ]; then
      corpus=$corpus_root/$target
      [ -d "$corpus" ] || seed "$target" "$corpus"
    else
      corpus=$work/corpus/$target
      seed "$target" "$corpus"
    fi
    # The program takes at most 1024 keys (and two bytes of how they come).
    local most=4096
    [ "$target" != program ] || most=1026
    (cd "$work" && "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
       -max_len="$most" -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
       ${FUZZ_FLAGS:-} "$corpus" > "$work/$target.log" 2>&1)
  }

  for target in "${targets[@]}"; do
    [ -x "$build/tests/fuzz/${target}_fuzzer" ] || {
      echo "run.sh: no fuzz target $target in $build/tests/fuzz (build the fuzz preset)" >&2
      exit 2
    }
  done

  declare -A status
  if [ $parallel -eq 1 ]; then
    declare -A pids
    for target in "${targets[@]}"; do
      run_target "$target" & pids[$target]=$!
    done
    for target in "${targets[@]}"; do
      if wait "${pids[$target]}"; then status[$target]=0; else status[$target]=$?; fi
    done
  else
    for target in "${targets[@]}"; do
      echo "--- $target: $seconds s"
      if run_target "$target"; then status[$target]=0; else status[$target]=$?; fi
    done
  fi

  failed=0
  for target in "${targets[@]}"; do
    log=$work/$target.log
    if [ "${status[$target]}" -eq 0 ]; then
      echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)"
    else
      failed=1
      echo "=== $target FAILED (exit ${status[$target]}); the end of its log:"
      grep -v '^"' "$log" | tail -60
    fi
  done
  if [ $failed -ne 0 ]; then
    echo "The inputs that failed are in $artifacts:"
    ls -l "$artifacts"
    exit 1
  fi
  rm -rf "$artifacts"
  echo "Every fuzz target ran $seconds seconds without a fault."
}

main "$@"; exit
