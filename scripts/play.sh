#!/usr/bin/env bash
# Builds Morvith and plays the demo game in a window.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target morvith morvith-tool demo_game
exec "$here/build/morvith" --game "$here/build/demo/game" "$@"
