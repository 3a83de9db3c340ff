#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# End-to-end scripts: DIR/NAME.script is typed into the real program and
# what it prints is compared, byte for byte, with DIR/NAME.transcript.
#
#   run_script.sh BINARY DIR NAME               check one script (what ctest runs)
#   run_script.sh --update BINARY DIR [NAME...] rewrite the expected transcripts,
#                                               files and statuses from the binary;
#                                               with no NAME, every script and the blocks
#   run_script.sh --keys FILE.script            print the bytes a script types
#   run_script.sh --expand FILE.transcript      print a transcript with its blocks expanded
#
# The keys of NAME.script: one answer a line, as it is typed. `#` starts a
# comment; line ends and blanks at either end of a line type nothing, so
# Enter is written <Enter>. Named keys: <Enter> <Esc> <Tab> <Space> <NUL>,
# <Lt> and <Hash> for < and #, <x1b> for any byte, <F1>..<F12>, <Up> <Down>
# <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del>; <Name*N> types it N
# times. Example:
#     x               # Stroke my key.
#     n               # more than 100 stations? no
#     B               # start-up: bypass the questions
#     C               # menu: close a loop
#     1<Enter>        # first closure station
#
# NAME.transcript: a line {{menu}} stands for the lines of blocks/menu.txt; a
# line beginning {{!}} stands for the rest of it as it is. Beside a script:
#   NAME.status    the exit status expected (default 0)
#   NAME.files/    copied into the program's directory first (survey files, say)
#   NAME.expect/   files the run must leave there, compared byte for byte;
#                  any other new file there, or one written beside it, fails
#   NAME.env       lines VAR=value for the environment; @DIR@ is that directory
#
# The program runs in a fresh temporary directory (removed afterwards) with
# every TRAVERO_* variable of the caller cleared, so nothing outside that
# directory is read or written. The work is done by e2e.py beside this file.
here=$(dirname "$0")
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec "$python" -B "$here/e2e.py" "$@"
