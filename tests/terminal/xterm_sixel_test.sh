#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A map at a real terminal that draws sixel images: xterm as a VT340 on a
# virtual X server, typed at like a user. The screenshot's lit pixels must be
# exactly the map's lines (the screen the program saves, in its 4:3 shape),
# the picture must go when the map is left, and Q must end the program.
#   xterm_sixel_test.sh BINARY CHECKER [DIRECTORY for the screenshots]
set -u
binary=$(realpath "$1") checker=$(realpath "$2") keep=${3:-}
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../support/clean_env.sh"

survey=$'x\nBAN1\n1000\n1000\nstart\nSY2\n\n90\n300\n\n3\n\n0\n200\n\n4\n\n270\n300\n\n5\n\n180\n195\n\n\n'
map=$'M\n\n'

if [ "${XTERM_SIXEL_INSIDE:-}" != 1 ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The map as the program draws it, from a scripted run of the same keys.
  mkdir -p "$work/script/pictures" "$work/run/pictures"
  printf '%s' "$survey${map}x" > "$work/script/keys"
  (cd "$work/script" && env "${clean[@]}" TRAVERO_PICTURES="$work/script/pictures" "$binary" < keys > transcript 2>/dev/null)
  [ -f "$work/script/pictures/graphics-001.png" ] || { echo "the scripted run saved no map"; exit 1; }
  XTERM_SIXEL_INSIDE=1 WORK="$work" timeout 120 \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$binary" "$checker" "$keep"
  exit $?
fi

work=$WORK
expected="$work/script/pictures/graphics-001.png"
shot() { xwd -root -silent | convert xwd:- "png:$1"; }
fail() { echo "$1"; [ -n "$keep" ] && cp "$work"/*.png "$keep"/ 2>/dev/null; exit 1; }

(cd "$work/run" && exec env "${clean[@]}" TRAVERO_PICTURES="$work/run/pictures" \
  xterm -ti vt340 -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg white \
  -e sh -c '"$1"; echo $? > status; sleep 30' sh "$binary") &
xterm_pid=$!
trap 'kill $xterm_pid 2>/dev/null' EXIT
window=$(xdotool search --sync --pid "$xterm_pid" 2>/dev/null | head -1)
[ -n "$window" ] || fail "no xterm window"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 1
xdotool type --delay 10 "$survey$map" 2>/dev/null

# The map is up when the screenshot shows exactly its lines.
place=
for ((i = 0; i < 60; i++)); do
  sleep 0.25
  shot "$work/map.png"
  if result=$("$checker" "$work/map.png" "$expected"); then
    place=${result#at }
    break
  fi
done
[ -n "$place" ] || fail "the map never showed as its lines: $result"
echo "map shown as its lines at (x y factor) $place"

# Leaving the map takes the picture with it.
xdotool type x 2>/dev/null
gone=
for ((i = 0; i < 40; i++)); do
  sleep 0.25
  shot "$work/menu.png"
  # shellcheck disable=SC2086
  if result=$("$checker" "$work/menu.png" "$expected" $place); then gone=1; break; fi
done
[ -n "$gone" ] || fail "the picture stayed after the map was left: $result"

xdotool type Q 2>/dev/null
for ((i = 0; i < 40; i++)); do
  [ -s "$work/run/status" ] && break
  sleep 0.25
done
shot "$work/quit.png"
status=$(cat "$work/run/status" 2>/dev/null)
[ "$status" = 0 ] || fail "the program did not end with Q (status '${status}')"
cmp -s "$work/run/pictures/graphics-001.png" "$expected" ||
  fail "the map drawn at xterm differs from the scripted one"
[ -n "$keep" ] && cp "$work"/*.png "$keep"/
echo "xterm showed the map as a sixel image, cleared it, and the program ended"
exit 0
