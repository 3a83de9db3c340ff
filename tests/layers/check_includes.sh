#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that every file under ROOT/src (and ROOT/tests/support) includes only
# headers of its own folder and of the folders that ROOT/src/layers.txt lets
# it use (src/main.cpp: app, core and platform; tests/support: core and
# platform); nothing else goes sideways or up. And that nothing under
# src/export/ reaches the program's state or its dialogue, directly or
# through other headers: the exporter stands on the survey-file library.
# Prints each offending line and exits 1 when there is one.
#   check_includes.sh ROOT
set -u
root=${1:?usage: check_includes.sh ROOT}
list=$root/src/layers.txt

declare -A allowed
if [ ! -f "$list" ]; then
  echo "src/layers.txt: missing"
  exit 1
fi
while read -r name uses; do
  case $name in '' | '#'*) continue ;; esac
  allowed[$name]="$name $uses"
done < "$list"
allowed[main]="app core platform"
allowed[support]="support core platform"

# Headers no file of the exporter may reach.
never_in_export="core/program_state.h core/dialogue.h core/line_prompt.h"

# The quoted includes of a file, one a line, as "LINE:HEADER".
includes_of() {
  grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" |
    sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/'
}

# Every header of the tree that FILE reaches, each after the header that
# includes it on the way, as "HEADER<TAB>PATH": PATH is the chain from FILE.
declare -A direct
reached_from() {
  local -A seen=()
  local queue=("$1") file header
  local -A via=([$1]="")
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    if [ -z "${direct[$file]+set}" ]; then
      direct[$file]=$(includes_of "$file" | cut -d: -f2-)
    fi
    for header in ${direct[$file]}; do
      [ -n "${seen[$header]+set}" ] && continue
      seen[$header]=1
      via[$root/src/$header]="${via[$file]}${via[$file]:+ -> }$header"
      printf '%s\t%s\n' "$header" "${via[$root/src/$header]}"
      # A header of the system's or of no folder here leads no further.
      [ -f "$root/src/$header" ] && queue+=("$root/src/$header")
    done
  done
}

failed=0
while IFS= read -r -d '' file; do
  relative=${file#"$root"/}
  case $relative in
    src/main.cpp) folder=main ;;
    src/*/*) folder=${relative#src/}; folder=${folder%%/*} ;;
    tests/support/*) folder=support ;;
    *) continue ;;
  esac
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "$relative: the folder src/$folder is in no layer of src/layers.txt"
    failed=1
    continue
  fi
  ok=" ${allowed[$folder]} "
  while IFS=: read -r number header; do
    target=${header%%/*}
    if [ "$target" = "$header" ] || [[ "$ok" != *" $target "* ]]; then
      echo "$relative:$number: includes \"$header\", which $folder may not use"
      failed=1
    fi
  done < <(includes_of "$file")
  if [ "$folder" = export ]; then
    while IFS=$'\t' read -r header chain; do
      if [[ " $never_in_export " == *" $header "* ]]; then
        echo "$relative: reaches \"$header\" ($chain), which the exporter may not use"
        failed=1
      fi
    done < <(reached_from "$file")
  fi
done < <(find "$root/src" "$root/tests/support" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)
exit $failed
