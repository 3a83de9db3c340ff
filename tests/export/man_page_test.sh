#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The man page names every option the exporter's --help shows, and has its
# NAME section. (That it formats without a warning is docs.man_pages' part.)
#   man_page_test.sh PAGE TRAVERO-EXPORT
set -u
page=$1 exporter=$2
if ! command -v man > /dev/null; then
  echo "SKIP: man is not installed (Debian package man-db)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" > "$work/page.txt" 2> /dev/null \
  || { echo "man -l $page failed"; exit 1; }
"$exporter" --help > "$work/help.txt" || { echo "$exporter --help failed"; exit 1; }
grep -oE -- '--[a-z]+|-o ' "$work/help.txt" | sort -u > "$work/options.txt"
[ -s "$work/options.txt" ] || { echo "--help shows no option"; exit 1; }
while IFS= read -r option; do
  grep -qF -- "$option" "$work/page.txt" || { echo "the page lacks $option"; failed=1; }
done < "$work/options.txt"
grep -q "^NAME" "$work/page.txt" || { echo "no NAME section"; failed=1; }
exit $failed
