#!/usr/bin/env bash
# Checks that every file under ROOT/src (and ROOT/tests/support) includes only
# headers of its own folder and of the layers below it:
#
#   platform <- core <- survey, review, closure, datafile, maps, export <- app <- main.cpp
#
# review may also use survey, and export may use datafile; nothing else goes
# sideways. Prints each offending line and exits 1 when there is one.
#   check_includes.sh ROOT
set -u
root=${1:?usage: check_includes.sh ROOT}

allowed() {
  case $1 in
    platform) echo "platform" ;;
    core) echo "core platform" ;;
    survey | closure | datafile | maps) echo "$1 core platform" ;;
    review) echo "review survey core platform" ;;
    export) echo "export datafile core platform" ;;
    app) echo "app survey review closure datafile maps core platform" ;;
    main) echo "app core platform" ;;
    support) echo "support core platform" ;;
    *) echo "" ;;
  esac
}

layers="platform core survey review closure datafile maps export app"
failed=0
while IFS= read -r -d '' file; do
  relative=${file#"$root"/}
  case $relative in
    src/main.cpp) folder=main ;;
    src/*/*) folder=${relative#src/}; folder=${folder%%/*} ;;
    tests/support/*) folder=support ;;
    *) continue ;;
  esac
  if [ "$folder" != main ] && [ "$folder" != support ] && [[ " $layers " != *" $folder "* ]]; then
    echo "$relative: the folder src/$folder is in no layer"
    failed=1
    continue
  fi
  ok=" $(allowed "$folder") "
  while IFS= read -r hit; do
    number=${hit%%:*}
    header=${hit#*:}
    header=${header#*\"}
    header=${header%%\"*}
    target=${header%%/*}
    if [ "$target" = "$header" ] || [[ "$ok" != *" $target "* ]]; then
      echo "$relative:$number: includes \"$header\", which $folder may not use"
      failed=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(find "$root/src" "$root/tests/support" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)
exit $failed
