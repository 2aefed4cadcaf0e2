#!/usr/bin/env bash
# The include check finds each kind of broken rule in a small tree made to
# break them (broken/), and lets pass what the rules allow there.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$here/check_includes.sh" "$here/broken")
status=$?
expected="app/Library.cpp includes player/Watchers.h: app may not use player
engine/Watched.cpp includes player/Watchers.h: engine may not use player
platform/files/KnowsGame.h includes engine/Script.h: platform-files may not use engine
platform/pixels/UpArrow.h includes platform/Host.h: platform-pixels may not use platform-host
text/UsesQt.cpp includes Qt outside platform/qt/"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "status $status, output:"
  echo "$out"
  echo "expected status 1 and:"
  echo "$expected"
  exit 1
fi
echo "each broken rule found"
