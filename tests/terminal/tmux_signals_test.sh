#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The program at a real terminal under tmux (80 by 25), as a user meets it:
#   - Escape at TO clears the line; a pasted CR LF is one Enter; Escape at
#     FROM leaves the shot;
#   - Ctrl-\ and Ctrl-C with unsaved stations save them in RESCUE.TRV and
#     end the program with 131 and 130, and the shell gets its terminal
#     back (echo, line mode, autowrap);
#   - a hang-up (the terminal killed) with unsaved stations leaves
#     RESCUE.TRV in the drive directory, and R reads it back;
#   - a closed window is a hang-up (129, RESCUE.TRV) even where the signal
#     never reaches the program and only its keys end.
set -u
binary=$(realpath "$1")
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../support/clean_env.sh"
work=$(mktemp -d)
drive="$work/drive"
mkdir "$drive"
tmux() { command tmux -S "$work/tmux.socket" "$@"; }
# A program still running when the server goes saves its rescue file first.
cleanup() { tmux kill-server 2>/dev/null && sleep 1; rm -rf "$work"; }
trap cleanup EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

screen() { tmux capture-pane -p -t "$1" 2>/dev/null; }
wait_for() {  # session, text, seconds
  local i
  for ((i = 0; i < $3 * 20; i++)); do
    screen "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $2"; screen "$1"; return 1
}
wait_for_row() {  # session, the whole row, seconds
  local i
  for ((i = 0; i < $3 * 20; i++)); do
    screen "$1" | sed -e 's/[[:space:]]*$//' | grep -qxF -- "$2" && return 0
    sleep 0.05
  done
  echo "timed out waiting for the row: $2"; screen "$1"; return 1
}
keys() { tmux send-keys -t "$1" "${@:2}"; sleep 0.15; }
# Starts the program in a new session; `after` runs in the pane once it ends.
run() {  # session, after
  tmux -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "cd '$drive' && env ${clean[*]} TERM=xterm-256color '$binary' 2>'$work/$1.stderr'; $2; sleep 30" || exit 1
  wait_for "$1" "Stroke my key." 10 || exit 1
}
# Start-up past its questions, then station st0 at 0, 0; back at the menu.
assign_first_station() {
  keys "$1" x; keys "$1" n; keys "$1" B
  wait_for "$1" "A B C D E H I K L M * O P Q R S T W X ?" 10 || return 1
  keys "$1" A; keys "$1" n
  keys "$1" -l st0; keys "$1" Enter 0 Enter 0 Enter Enter
  wait_for "$1" "28432  bytes free." 10
}

# --- Escape and pasting at line prompts, then a hang-up with the stations.
run edit "true"
assign_first_station edit || exit 1
keys edit S
wait_for edit "Shoot stations" 10 || exit 1
keys edit Enter                     # keep the prefix
keys edit a b; keys edit Escape; keys edit c Enter
wait_for edit "FROM is st0 ->" 10 || fail "no FROM prompt after TO"
wait_for_row edit "TO ->prefixc" 1 || fail "Escape at TO did not clear the line"
keys edit Enter                     # FROM st0
keys edit 4 5 Enter 1 0 Enter Enter   # compass 45, tape 10, no remark
wait_for_row edit "TO ->prefix" 10 || fail "the shot to prefixc did not complete"
printf 'd\r\n' > "$work/paste"
tmux load-buffer -b crlf "$work/paste"
tmux paste-buffer -r -d -b crlf -t edit   # -r: the bytes as they are, CR LF
wait_for edit "FROM is prefixc ->" 10 || fail "the pasted TO was not taken"
sleep 0.5
last=$(screen edit | sed -e 's/[[:space:]]*$//' | grep -v '^$' | tail -n 1)
# One Enter ends TO; a second would take FROM's default and ask for the compass.
[ "$last" = "FROM is prefixc ->" ] || fail "a pasted CR LF was not one Enter: last row '$last'"
keys edit Escape                    # Escape at FROM leaves the shot
wait_for edit "A B C D E H I K L M * O P Q R S T W X ?" 10 || fail "Escape at FROM did not leave"
tmux kill-session -t edit           # the terminal goes away: a hang-up
for ((i = 0; i < 100; i++)); do [ -f "$drive/RESCUE.TRV" ] && break; sleep 0.05; done
[ -f "$drive/RESCUE.TRV" ] || fail "no RESCUE.TRV after the hang-up"
ls -A "$drive" | grep -q '^\.travero-' && fail "a temporary file was left"

# --- R reads the rescue file back.
run back "true"
keys back x; keys back n; keys back B
wait_for back "A B C D E H I K L M * O P Q R S T W X ?" 10 || exit 1
keys back R; keys back -l RESCUE; keys back Enter
keys back L; keys back N; keys back Enter
for ((i = 0; i < 10; i++)); do  # a key after each row
  screen back | grep -qF "All done" && break
  keys back Enter
done
wait_for back "All done" 10 || fail "no listing after R of RESCUE"
listing=$(screen back)
for name in st0 prefixc; do
  printf '%s\n' "$listing" | grep -q "^$name " || fail "$name not read back from RESCUE.TRV"
done
keys back Enter
sleep 0.3
keys back q
wait_for back "Good riddance!" 10 || fail "no quitting after R"

# --- Ctrl-\ and Ctrl-C: the stations rescued, the shell gets its terminal
# back.
for stop in 'C-\:131:quit signal' 'C-c:130:interrupted'; do
  key=${stop%%:*} rest=${stop#*:}
  status=${rest%%:*} said=${rest#*:}
  rm -f "$drive/RESCUE.TRV" "$drive/RESCUE1.TRV" "$work/status" "$work/stty"
  run quit "echo \$? > '$work/status'; stty -a > '$work/stty'; echo ENDED"
  assign_first_station quit || exit 1
  keys quit "$key"
  wait_for quit "ENDED" 10 || fail "the program did not end on $key"
  [ "$(cat "$work/status")" = "$status" ] || fail "$key: exit status $(cat "$work/status"), not $status"
  grep -qxF "travero: $said" "$work/quit.stderr" || fail "$key: no '$said' on standard error"
  [ -f "$drive/RESCUE.TRV" ] || fail "$key: no RESCUE.TRV"
  grep -qw -- "-icanon" "$work/stty" && fail "$key: line mode not restored"
  grep -qw -- "-echo" "$work/stty" && fail "$key: echo not restored"
  grep -qw -- "icanon" "$work/stty" || fail "$key: no stty output"
  [ "$(tmux display -p -t quit '#{wrap_flag}')" = 1 ] || fail "$key: autowrap not restored"
  [ "$(tmux display -p -t quit '#{cursor_flag}')" = 1 ] || fail "$key: cursor not shown"
  tmux kill-session -t quit
done

# --- A closed window: the shell of the pane ignores the hang-up and tells
# the status; the program, started with the signal at its default, may
# learn of the hang-up only from its keys, which end.
rm -f "$drive/RESCUE.TRV" "$drive/RESCUE1.TRV"
cat > "$work/closed.sh" <<END
trap '' HUP
(trap - HUP; cd '$drive' && exec env ${clean[*]} TERM=xterm-256color '$binary' 2>'$work/closed.stderr')
echo \$? > '$work/closed.status'
END
tmux -f /dev/null new-session -d -s closed -x 80 -y 25 "sh '$work/closed.sh'" || exit 1
wait_for closed "Stroke my key." 10 || exit 1
assign_first_station closed || exit 1
tmux kill-session -t closed
for ((i = 0; i < 100; i++)); do [ -s "$work/closed.status" ] && break; sleep 0.05; done
[ "$(cat "$work/closed.status" 2>/dev/null)" = 129 ] \
  || fail "a closed window: exit status $(cat "$work/closed.status" 2>/dev/null), not 129"
grep -qxF "travero: hang-up" "$work/closed.stderr" || fail "a closed window: no hang-up said"
[ -f "$drive/RESCUE.TRV" ] || fail "a closed window: no RESCUE.TRV"

[ $failed = 0 ] && echo "the terminal behaves after Escape, a paste, a hang-up, a closed window, Ctrl-\\ and Ctrl-C"
exit $failed
