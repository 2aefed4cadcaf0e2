#!/usr/bin/env bash
# The include graph of the program, read from the code: every room includes
# only rooms below it (or itself), nothing of the game includes player/, and
# only platform/qt/ includes Qt. Prints each include that breaks a rule and
# fails when there is one.
#
#   check_includes.sh SOURCE_DIR
set -uo pipefail
cd "${1:?usage: check_includes.sh SOURCE_DIR}" || exit 2

# The room of a file or include path. platform/'s top holds two kinds of
# file: the leaves every platform room may use (the Win32-style values and
# the door to the Qt module, which include nothing of platform/), and the
# host interface, which sits above the pixels, fonts and files.
room_of() {
  case "$1" in
    platform/Win32Types.h | platform/QtModule.h) echo platform-leaves ;;
    platform/memory/* | platform/files/* | platform/pixels/* | platform/fonts/* | \
      platform/headless/* | platform/qt/*)
      local rest=${1#platform/}
      echo "platform-${rest%%/*}" ;;
    platform/*) echo platform-host ;;
    app/main.cpp) echo app-main ;;
    */*) echo "${1%%/*}" ;;
    *) echo none ;;
  esac
}

# The rooms each room may include (besides itself).
allowed_for() {
  local game_below="engine platform-leaves platform-host platform-memory platform-files platform-pixels platform-fonts"
  case "$1" in
    platform-leaves) echo "" ;;
    platform-memory) echo "platform-leaves" ;;
    platform-files) echo "platform-leaves platform-memory" ;;
    platform-pixels) echo "platform-leaves platform-memory platform-files" ;;
    platform-fonts) echo "platform-leaves platform-memory platform-files platform-pixels" ;;
    platform-host) echo "platform-leaves platform-memory platform-files platform-pixels platform-fonts" ;;
    platform-headless)
      echo "platform-leaves platform-host platform-memory platform-files platform-pixels platform-fonts" ;;
    # The window host names a box's answers as the replay does.
    platform-qt)
      echo "platform-leaves platform-host platform-memory platform-files platform-pixels platform-fonts platform-headless" ;;
    engine) echo "${game_below/engine /}" ;;
    data | script | text | picture | region) echo "$game_below" ;;
    app) echo "$game_below data script text picture region platform-headless" ;;
    app-main) echo "$game_below app data script text picture region platform-headless player" ;;
    player) echo "$game_below app data script text picture region" ;;
    *) echo "" ;;
  esac
}

bad=0
rooms=(app engine data script text picture region player platform)
while IFS= read -r file; do
  from=$(room_of "$file")
  allowed=" $from $(allowed_for "$from") "
  # Headers of the project: "room/...".
  while IFS= read -r inc; do
    to=$(room_of "$inc")
    [ "$to" = none ] && continue
    [ "$from" = app-main ] && [ "$to" = app ] && continue
    [ "$from" = app ] && [ "$to" = app-main ] && continue
    if [[ "$allowed" != *" $to "* ]]; then
      echo "$file includes $inc: $from may not use $to"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  # Qt's headers only in platform/qt/.
  if [ "$from" != platform-qt ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    echo "$file includes Qt outside platform/qt/"
    bad=1
  fi
done < <(find "${rooms[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

[ "$bad" = 0 ] && echo "every include points down"
exit "$bad"
