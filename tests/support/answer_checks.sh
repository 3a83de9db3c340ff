# shellcheck shell=bash
# Checks of a program's answers to --version and --help, shared by the
# tests of travero's and travero-import's command lines. Each calls `fail`
# (the caller's) for every fault it finds and runs the program with env
# "${clean[@]}" (clean_env.sh); `work` is the caller's scratch directory.
# shellcheck disable=SC2154  # clean and work are the caller's

# check_version_text FILE NAME VERSION DOCS_DIR: FILE, what --version
# printed, begins "NAME VERSION" and holds the copyright of
# DOCS_DIR/copyright and the licence.
check_version_text() {
  local file=$1 name=$2 version=$3 docs=$4 copyright
  [ "$(head -n 1 "$file")" = "$name $version" ] || fail "--version printed: $(cat "$file")"
  copyright=$(sed -n 's/^Copyright: //p' "$docs/copyright" | head -n 1)
  [ -n "$copyright" ] || fail "docs/copyright has no Copyright: field"
  grep -qxF "Copyright (C) $copyright." "$file" \
    || fail "--version does not print the copyright of docs/copyright ($copyright)"
  grep -qF "GNU GPL version 2 or later" "$file" || fail "--version names no licence"
}

# check_unwritable_answers BINARY: --help and --version to a file that may
# not grow (as on a full disk) are a failure, exit status 2, in one line of
# standard error, not a silent 0.
check_unwritable_answers() {
  local binary=$1 option err
  for option in --help --version; do
    err=$( (ulimit -f 0; trap '' XFSZ
            env "${clean[@]}" "$binary" "$option" 2>&1 > "$work/full" < /dev/null
            echo "status $?") | cat)
    [ "$(printf '%s\n' "$err" | tail -n 1)" = "status 2" ] \
      || fail "$option to a file that cannot grow: $err"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 2 ] \
      || fail "$option to a file that cannot grow: not one line on standard error: $err"
  done
}
