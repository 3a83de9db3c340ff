# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Sourced by the shell tests of --help and --version. `to_full_file COMMAND
# ...` runs COMMAND with standard output on a file that may not grow, as on a
# full disk (never /dev/full: we run as root, and a slip would replace it),
# and prints what it wrote on standard error, then "status N".
to_full_file() {
  local file
  file=$(mktemp)
  (ulimit -f 0; trap '' XFSZ; "$@" 2>&1 > "$file" < /dev/null; echo "status $?") | cat
  rm -f "$file"
}
