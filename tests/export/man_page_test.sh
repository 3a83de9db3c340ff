#!/usr/bin/env bash
# The man page is clean roff: no warning from groff's man macros nor from
# man itself, and it renders its name and every option the program has.
#   man_page_test.sh PAGE TRAVERO-EXPORT
set -u
page=$1 exporter=$2
for tool in groff man; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian packages groff, man-db)"
    exit 77
  fi
done
failed=0
warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then echo "groff warns:"; echo "$warnings"; failed=1; fi
text=$(MANWIDTH=80 man --warnings -l "$page" 2>/tmp/man-warnings.$$)
if [ -s /tmp/man-warnings.$$ ]; then echo "man warns:"; cat /tmp/man-warnings.$$; failed=1; fi
rm -f /tmp/man-warnings.$$
for option in $("$exporter" --help | grep -oE -- '--[a-z]+|-o ' | sort -u); do
  if ! grep -qF -- "$option" <<<"$text"; then echo "the page lacks $option"; failed=1; fi
done
grep -q "^NAME" <<<"$text" || { echo "no NAME section"; failed=1; }
exit $failed
