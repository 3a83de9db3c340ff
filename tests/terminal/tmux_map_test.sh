#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A map at tmux, which answers the question about sixel images without
# attribute 4: the map must be the braille of the screen model, exactly as a
# scripted run leaves it on screen.
set -u
binary=$(realpath "$1")
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../support/clean_env.sh"
work=$(mktemp -d)
session="travero-map-$$"
tmux() { command tmux -S "$work/tmux.socket" "$@"; }
cleanup() { tmux kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

survey=$'x\nBAN1\n1000\n1000\nstart\nSY2\n\n90\n300\n\n3\n\n0\n200\n\n4\n\n270\n300\n\n5\n\n180\n195\n\n\n'
map=$'M\n\n'
capture() { tmux capture-pane -p -t "$session" | sed -e 's/[[:space:]]*$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
wait_for() {  # text, seconds
  local i
  for ((i = 0; i < $2 * 20; i++)); do
    capture 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $1"; capture; return 1
}

tmux -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work' && env ${clean[*]} TERM=xterm-256color '$binary'; sleep 30" || exit 1
wait_for "Stroke my key." 10 || exit 1
tmux send-keys -t "$session" -l "$survey"
wait_for "Whachawannado?" 10 || exit 1
tmux send-keys -t "$session" -l "$map"
wait_for "⣀⣀⣀⣀⣀" 10 || exit 1
sleep 0.5
screen=$(capture)

# The model: the same keys as a script; at the end of its keys the map is
# the screen, and its rows are what the program reports after the last clear.
model=$(printf '%s' "$survey$map" | (cd "$work" && env "${clean[@]}" "$binary" 2>/dev/null) |
  awk '/^\f$/ {n = 0; next} {rows[n++] = $0} END {for (i = 0; i < n; i++) print rows[i]}')

failed=0
if [ "$screen" != "$model" ]; then
  echo "the map at tmux and the screen model differ:"
  diff <(printf '%s\n' "$model") <(printf '%s\n' "$screen")
  failed=1
fi
tmux send-keys -t "$session" x
wait_for "Whachawannado?" 10 || failed=1
tmux send-keys -t "$session" Q
wait_for "Good riddance!" 10 || failed=1
[ $failed = 0 ] && echo "the map at tmux is the braille of the model"
exit $failed
