#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages named in the given lists that are missing.
#   scripts/install-packages.sh packages/program.txt [packages/tests.txt ...]
# A list holds one package a line; "#" starts a comment. As root apt-get runs
# directly, otherwise through sudo where there is one.
set -euo pipefail
wanted=()
for list in "$@"; do
  while IFS= read -r line; do
    line=${line%%#*}
    for package in $line; do wanted+=("$package"); done
  done < "$list"
done
missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
run=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    run=(sudo)
  else
    echo "install-packages: these Debian packages are missing and I am not root: ${missing[*]}" >&2
    exit 1
  fi
fi
"${run[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
