#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The man page names every option that the program's --help shows, gives
# each of them a tagged paragraph of its own in OPTIONS (a .TP whose tag
# names it, so that none runs on as the tail of another's), and has its NAME
# section. (That it formats without a warning is docs.man_pages' part.)
#   man_page_test.sh PAGE PROGRAM
set -u
page=$1 program=$2
if ! command -v man > /dev/null; then
  echo "SKIP: man is not installed (Debian package man-db)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" > "$work/page.txt" 2> /dev/null \
  || { echo "man -l $page failed"; exit 1; }
"$program" --help > "$work/help.txt" || { echo "$program --help failed"; exit 1; }
grep -oE -- '--[a-z]+|-o ' "$work/help.txt" | sort -u > "$work/options.txt"
[ -s "$work/options.txt" ] || { echo "--help shows no option"; exit 1; }
while IFS= read -r option; do
  grep -qF -- "$option" "$work/page.txt" || { echo "the page lacks $option"; failed=1; }
done < "$work/options.txt"
# The options of --help's list (its lines "  -x ..." or "  --name ...", up
# to the blanks before their text) and those of the tags in OPTIONS.
grep -E -- '^  --?[a-z]' "$work/help.txt" | sed 's/^  //; s/  .*//' \
  | grep -oE -- '--?[a-z][a-z-]*' | sort -u > "$work/listed.txt"
awk '/^\.SH OPTIONS/ { on = 1; next } on && /^\.SH / { exit } on && tag { print } { tag = on && /^\.TP/ }' \
  "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g; s/\\%//g' \
  | grep -oE -- '(^|[ "])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u > "$work/tags.txt"
[ -s "$work/listed.txt" ] || { echo "--help lists no option"; exit 1; }
while IFS= read -r option; do
  grep -qxF -- "$option" "$work/tags.txt" \
    || { echo "OPTIONS has no paragraph of its own for $option (a .TP whose tag names it)"; failed=1; }
done < "$work/listed.txt"
grep -q "^NAME" "$work/page.txt" || { echo "no NAME section"; failed=1; }
exit $failed
