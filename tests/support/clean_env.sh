# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Sourced by the shell tests and checks that start the program: sets the
# array `clean` to env's options that remove every exported TRAVERO_*
# variable, so that no drive, printer, picture directory or graphics setting
# of the caller's is read or written. Use it as
#   env "${clean[@]}" "$binary" ...
# and inside a command string (tmux's, say) as env ${clean[*]} ..., which
# needs no quoting: a variable's name is letters, digits and _.
clean=()
for clean_variable in $(compgen -e TRAVERO_); do clean+=(-u "$clean_variable"); done
unset clean_variable
