#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The program at a real terminal: run it under tmux at 80 by 25, type keys,
# and compare the captured screen with what the screen model shows after the
# same keys (the rows a scripted run leaves on screen at its end).
set -u
binary=$1
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../support/clean_env.sh"
work=$(mktemp -d)
session="travero-test-$$"
# A server of our own, its socket in the work directory, so that no tmux the
# user runs is touched and nothing is left behind.
tmux() { command tmux -S "$work/tmux.socket" "$@"; }
cleanup() { tmux kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

wait_for() {  # text, seconds
  local i
  for ((i = 0; i < $2 * 20; i++)); do
    tmux capture-pane -p -t "$session" 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $1"; tmux capture-pane -p -t "$session"; return 1
}

tmux -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work' && env ${clean[*]} TERM=xterm-256color '$binary'; sleep 30" || exit 1
wait_for "Stroke my key." 10 || exit 1
tmux send-keys -t "$session" x Enter B
wait_for "A B C D E H I K L M * O P Q R S T W X ?" 10 || exit 1
tmux send-keys -t "$session" h
wait_for "Help is available" 10 || exit 1
sleep 0.3
screen=$(tmux capture-pane -p -t "$session" | sed -e 's/[[:space:]]*$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
cursor=$(tmux display -p -t "$session" '#{cursor_x},#{cursor_y}')

# The model: the same keys as a script; at the end of its keys the program
# reports the rows still on screen after the last clear.
model_rows=$(printf 'x\rBh' | (cd "$work" && env "${clean[@]}" "$binary" 2>/dev/null) | awk '/^\f$/ {n = 0; next} {rows[n++] = $0} END {for (i = 0; i < n; i++) print rows[i]}')
lines=$(printf '%s\n' "$screen" | wc -l)
model=$(printf '%s\n' "$model_rows" | tail -n "$lines")

failed=0
if [ "$screen" != "$model" ]; then
  echo "terminal screen and screen model differ:"
  diff <(printf '%s\n' "$model") <(printf '%s\n' "$screen")
  failed=1
fi
# The menu's key answer leaves the cursor on the default letter "?", the
# 39th column of the prompt row, which is the last row written.
expected_cursor="38,$((lines - 1))"
if [ "$cursor" != "$expected_cursor" ]; then
  echo "cursor at $cursor, expected $expected_cursor"; failed=1
fi
tmux send-keys -t "$session" q
wait_for "Good riddance!" 10 || failed=1
[ $failed = 0 ] && echo "terminal screen matches the model"
exit $failed
