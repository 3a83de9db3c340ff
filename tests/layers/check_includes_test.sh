#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The include check itself: a tree of allowed includes passes, and each kind
# of forbidden one (upwards, sideways, a folder in no layer, the exporter
# reaching the program's state through other headers) is caught.
set -u
here=$(dirname "$0")
check=$here/check_includes.sh
layers=$here/../../src/layers.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

tree() {  # tree FILE CONTENT...: a fresh tree with the real layer list and one file
  rm -rf "$work/src" "$work/tests"
  mkdir -p "$work/src" "$work/tests/support"
  cp "$layers" "$work/src/layers.txt"
  add "$@"
}

add() {  # add FILE CONTENT...: one more file in the tree
  mkdir -p "$(dirname "$work/$1")"
  printf '%s\n' "${@:2}" > "$work/$1"
}

expect() {  # expect STATUS WHAT
  "$check" "$work" > "$work/out" 2>&1
  local status=$?
  if [ "$status" != "$1" ]; then
    echo "$2: status $status, expected $1"; cat "$work/out"; failed=1
  fi
}

tree src/review/a.cpp '#include "survey/reduction.h"' '#include "core/dialogue.h"' '#include <vector>'
expect 0 "review using survey and core"
tree src/datafile/a.cpp '#include "survey_file/survey_format.h"' '#include "core/program_state.h"'
expect 0 "datafile using survey_file and core"
tree src/export/formats/a.cpp '#include "export/text/b.h"' '#include "survey_file/survey_format.h"'
add src/export/text/b.h '#include "core/station_table.h"'
add src/core/station_table.h '#include "core/name_index.h"'
add src/core/name_index.h '#include <vector>'
expect 0 "export, in a subfolder, reaching core but not the program's state"
tree src/main.cpp '#include "app/program.h"' '#include "platform/console.h"'
expect 0 "main using app and platform"
tree src/core/a.cpp '#include "app/start_up.h"'
expect 1 "core including app"
tree src/platform/a.h '#include "core/program_state.h"'
expect 1 "platform including core"
tree src/survey/a.cpp '#include "review/recalculation.h"'
expect 1 "survey including review"
tree src/maps/a.cpp '  #  include "datafile/file_name.h"'
expect 1 "maps including datafile, indented"
tree src/datafile/a.cpp '#include "export/formats.h"'
expect 1 "datafile including export"
tree src/survey_file/a.cpp '#include "datafile/state_file.h"'
expect 1 "survey_file including datafile"
tree src/export/a.cpp '#include "datafile/state_file.h"'
expect 1 "export including datafile"
tree src/control/a.cpp '#include "core/dialogue.h"'
expect 1 "a folder in no layer"
tree tests/support/a.h '#include "survey_file/survey_format.h"'
expect 1 "test support including a command folder"
tree src/export/a.cpp '#include "core/line_prompt.h"'
expect 1 "export including the line prompt"
tree src/export/globe/a.cpp '#include "export/b.h"'
add src/export/b.h '#include "core/station_lookup.h"'
add src/core/station_lookup.h '#include "core/program_state.h"'
add src/core/program_state.h '#include <string>'
expect 1 "export reaching the program's state through two headers"
grep -qF 'src/export/globe/a.cpp: reaches "core/program_state.h" (export/b.h -> core/station_lookup.h -> core/program_state.h)' "$work/out" \
  || { echo "the chain is not told:"; cat "$work/out"; failed=1; }
tree src/export/a.cpp '#include "export/b.h"'
add src/export/b.h '#include "export/a.h"' '#include "core/dialogue.h"'
add src/export/a.h '#include "export/b.h"'
expect 1 "export reaching the dialogue through headers that include each other"
tree src/core/a.cpp '#include "platform/console.h"'
rm "$work/src/layers.txt"
expect 1 "no layer list"
exit $failed
