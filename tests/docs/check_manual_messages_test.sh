#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The message check catches what it is there to catch: a quote the program
# never prints, a message the manual leaves out, a quote broken over a line
# end; and it reads joined literals, escapes and character literals right.
#   check_manual_messages_test.sh CHECKER
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/app" "$work/docs"
cat > "$work/src/app/a.cpp" <<'CPP'
#include "app/never_a_message.h"
// "Not a message either, in a comment"
void f() {
  char quote = '"';
  print("Wanna save it first? Y");
  print("The long one is "
        "joined.");
  print("Should I prefix this station with \"" + prefix + "\"Y");
}
CPP
run() {
  python3 "$checker" "$work" > "$work/out" 2>&1
  echo $?
}
failed=0
expect() {  # STATUS NEEDLE: the checker's status, and a line it must print
  local status
  status=$(run)
  if [ "$status" != "$1" ] || { [ -n "$2" ] && ! grep -qF -- "$2" "$work/out"; }; then
    echo "FAIL: expected status $1 and '$2'; got $status:"; cat "$work/out"; failed=1
  fi
}

cat > "$work/docs/TRAVERO1.TXT" <<'TXT'
At "Wanna save it first? Y" the default is yes. "The long one is joined."
"Should I prefix this station with " and the letter "Y".
TXT
expect 0 ""

cat > "$work/docs/TRAVERO1.TXT" <<'TXT'
At "Wanna save it first? Y" the default is yes. "The long one is joined."
"Should I prefix this station with " and the letter "Y". "Wanna leave? N"
TXT
expect 1 'quotes "Wanna leave? N", which the program never prints'

cat > "$work/docs/TRAVERO1.TXT" <<'TXT'
At "Wanna save it first? Y" the default is yes.
"Should I prefix this station with " and the letter "Y".
TXT
expect 1 'does not show "The long one is joined."'

cat > "$work/docs/TRAVERO1.TXT" <<'TXT'
At "Wanna save it first? Y" the default is yes. "The long one is
joined." "Should I prefix this station with " and the letter "Y".
TXT
expect 1 'an odd number of double quotes'

# A quote closed at a line end and opened again on the next line is one.
cat > "$work/docs/TRAVERO1.TXT" <<'TXT'
At "Wanna save it first? Y" the default is yes. "The long one is "
"joined." "Should I prefix this station with " and the letter "Y".
TXT
expect 0 ""
exit $failed
