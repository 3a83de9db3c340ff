#!/usr/bin/env bash
# Feeds tests/e2e/NAME.keys to the real binary in a fresh directory and
# compares what it prints with NAME.transcript.
#   NAME.status    the exit status expected (default 0)
#   NAME.files/    copied into the directory first (survey files, say)
#   NAME.expect/   files the run must leave there, compared byte for byte
#   NAME.env       lines VAR=value for the environment; @DIR@ is the directory
set -u
binary=$1 dir=$2 name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -d "$dir/$name.files" ] && cp -R "$dir/$name.files/." "$work/"
expected_status=0
[ -f "$dir/$name.status" ] && expected_status=$(cat "$dir/$name.status")
envs=()
if [ -f "$dir/$name.env" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] && envs+=("${line//@DIR@/$work}")
  done < "$dir/$name.env"
fi
(cd "$work" && env -u TRAVERO_PRINTER -u TRAVERO_PICTURES "${envs[@]}" "$binary" \
  < "$dir/$name.keys" > "$work/.transcript" 2> "$work/.stderr")
status=$?
failed=0
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; cat "$work/.stderr"; failed=1
fi
if ! cmp -s "$work/.transcript" "$dir/$name.transcript"; then
  echo "transcript differs (expected, then actual):"
  diff <(cat -A "$dir/$name.transcript") <(cat -A "$work/.transcript") | head -60
  failed=1
fi
if [ -d "$dir/$name.expect" ]; then
  for f in "$dir/$name.expect"/*; do
    base=$(basename "$f")
    if ! cmp -s "$f" "$work/$base"; then
      echo "file $base differs"; diff <(cat -A "$f") <(cat -A "$work/$base" 2>&1) | head -30; failed=1
    fi
  done
fi
exit $failed
