#!/usr/bin/env bash
# The include check itself: a tree of allowed includes passes, and each kind
# of forbidden one (upwards, sideways, a folder in no layer) is caught.
set -u
check=$(dirname "$0")/check_includes.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

tree() {  # tree NAME FILE CONTENT...: a fresh tree holding one file
  rm -rf "$work/src" "$work/tests"
  mkdir -p "$work/src" "$work/tests/support"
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
tree src/export/a.cpp '#include "datafile/survey_format.h"'
expect 0 "export using datafile"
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
tree src/control/a.cpp '#include "core/dialogue.h"'
expect 1 "a folder in no layer"
tree tests/support/a.h '#include "datafile/survey_format.h"'
expect 1 "test support including a command folder"
exit $failed
