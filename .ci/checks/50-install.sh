#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The install and the Debian package: cmake --install into a temporary
# prefix of a build that names where reports go, the installed program
# answers a key script and names its installed manual and that address, the
# installed exporter reads what it writes and draws a plat, the installed
# manual pages name it and read without a warning; then the .deb, its
# contents and its Depends line.
set -euo pipefail
# The program runs with none of the TRAVERO_* variables of the caller.
# shellcheck source=tests/support/clean_env.sh
. "$(dirname "$0")/../../tests/support/clean_env.sh"
root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reports=https://reports.example.net/travero-faults
maintainer="A. Packager <packager@reports.example.net>"
cmake -S . -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DTRAVERO_WERROR=OFF -DTRAVERO_BUG_REPORT="$reports" \
  -DTRAVERO_PACKAGE_MAINTAINER="$maintainer" > "$work/configure.log"
cmake --build "$work/build" -j "$(nproc)" > "$work/build.log"
prefix=$work/prefix
cmake --install "$work/build" --prefix "$prefix" > "$work/install.log"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
for file in bin/travero bin/travero-export bin/travero-import share/man/man1/travero.1 \
            share/man/man1/travero-export.1 share/man/man1/travero-import.1 \
            share/doc/travero/TRAVERO1.TXT \
            share/doc/travero/FELDGID1.TXT share/doc/travero/README.md \
            share/doc/travero/copyright; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ "$(readlink "$prefix/share/doc/travero/TRAVERO1.DOC")" = TRAVERO1.TXT ] \
  || fail "share/doc/travero/TRAVERO1.DOC is no link to TRAVERO1.TXT"
cmp -s "$prefix/share/doc/travero/TRAVERO1.DOC" "$root/docs/TRAVERO1.TXT" \
  || fail "TRAVERO1.DOC does not read as the manual"

# The installed program: its manual is the installed one, and it runs.
env "${clean[@]}" "$prefix/bin/travero" --help > "$work/help"
grep -qxF "  $prefix/share/doc/travero" "$work/help" \
  || fail "--help does not name $prefix/share/doc/travero"
grep -qxF "  $reports" "$work/help" || fail "--help does not name $reports"
# Start, bypass the questions, assign station 1 (no prefix) at 100/200 with
# the remark "start", list the coordinates with the remarks on the screen
# (Enter for no printer, a key after the row and one after "All done"), quit.
(cd "$work" && printf 'x\nBAN1\n100\n200\nstart\nLN\n\n\nQ' \
  | env "${clean[@]}" "$prefix/bin/travero" > transcript) \
  || fail "the installed program ended with status $?"
grep -qxF "1                   100       200      start" "$work/transcript" \
  || { fail "the installed program did not list station 1"; cat "$work/transcript"; }
# The installed exporter reads what the program writes: the same station 1,
# written with W to s.TRV on drive A: (the current directory), then quit.
(cd "$work" && printf 'x\nBAN1\n100\n200\nstart\nWs\nQ' \
  | env "${clean[@]}" "$prefix/bin/travero" > /dev/null) || fail "W ended with status $?"
"$prefix/bin/travero-export" --format csv "$work/s.TRV" > "$work/s.csv" \
  || fail "the installed exporter ended with status $?"
tr -d "\r" < "$work/s.csv" | grep -qxF "1,1,0,0,0,100,200,0,start" \
  || { fail "the installed exporter did not give station 1"; cat "$work/s.csv"; }
# Its plat, in the font it was built to find.
"$prefix/bin/travero-export" -o "$work/s.pdf" "$work/s.TRV" \
  || fail "the installed exporter's plat ended with status $?"
[ "$(head -c 5 "$work/s.pdf")" = "%PDF-" ] || fail "the installed exporter's plat is no PDF"
# The installed importer writes, from a field book of that one station, the
# file W writes of it typed with no prefix (the start-up questions: prefix
# yes, change it, to nothing; assign station 1; shoot nothing), byte for byte.
(cd "$work" && printf 'x\n\nyy\nY\n1\n100\n200\nstart\nNWt\nQ' \
  | env "${clean[@]}" "$prefix/bin/travero" > /dev/null) || fail "W ended with status $?"
printf 'to,north,east,remark\n1,100,200,start\n' > "$work/book.csv"
"$prefix/bin/travero-import" -o "$work/imported.TRV" "$work/book.csv" \
  || fail "the installed importer ended with status $?"
cmp -s "$work/imported.TRV" "$work/t.TRV" \
  || fail "the installed importer did not write what W wrote"
"$prefix/bin/travero-import" --help | grep -qxF "  $reports" \
  || fail "travero-import --help does not name $reports"

for page in "$prefix"/share/man/man1/*.1; do
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" | grep -q . || fail "man -l $page shows nothing"
  MANWIDTH=200 LC_ALL=C.UTF-8 man --no-hyphenation --no-justification -l "$page" \
    | tr -s ' \n' '  ' | grep -qF "Send it to $reports." \
    || fail "man -l $page does not send reports to $reports"
done

# The Debian package.
(cd "$work/build" && cpack -G DEB > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/build/travero_*.deb)
dpkg-deb -c "$deb" > "$work/contents"
for file in ./usr/bin/travero ./usr/bin/travero-export ./usr/bin/travero-import \
            ./usr/share/man/man1/travero.1 ./usr/share/man/man1/travero-export.1 \
            ./usr/share/man/man1/travero-import.1 \
            ./usr/share/doc/travero/TRAVERO1.TXT ./usr/share/doc/travero/FELDGID1.TXT \
            ./usr/share/doc/travero/README.md ./usr/share/doc/travero/copyright; do
  grep -q " $file\$" "$work/contents" || fail "the package lacks $file"
done
grep -q " ./usr/share/doc/travero/TRAVERO1.DOC -> TRAVERO1.TXT\$" "$work/contents" \
  || fail "the package lacks the link TRAVERO1.DOC"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# travero is linked whole and needs no shared library; the exporter's and
# the importer's are there.
readelf -d "$prefix/bin/travero" | grep -q NEEDED \
  && fail "the installed travero needs shared libraries"
# The exporter carries dxflib, and loads PROJ, cairo and FreeType itself.
readelf -d "$prefix/bin/travero-export" | grep -qE 'NEEDED.*(dxflib|proj|cairo|freetype)' \
  && fail "the installed travero-export is linked to a library it should carry or load"
for library in libc6 libstdc++6 libproj25 libcairo2 libfreetype6 fonts-dejavu-core; do
  [[ $depends == *"$library "* || $depends == *"$library,"* || $depends == *"$library" ]] \
    || fail "Depends lacks $library"
done
[ "$(dpkg-deb -f "$deb" Package)" = travero ] || fail "the package is not named travero"
# The Maintainer is the packager's, as configured; unset, it names no address.
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] \
  || fail "the package's Maintainer is not the configured $maintainer"
cmake -S . -B "$work/default" -DBUILD_TESTING=OFF > "$work/configure-default.log"
default=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' \
  "$work/default/CPackConfig.cmake")
[[ -n $default && $default != *"@"* && $default != *"<"* ]] \
  || fail "the default Maintainer is no name without an address: '$default'"
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "the package's section is not science"
exit $failed
