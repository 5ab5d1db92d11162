#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to the game:
#   scripts/run.sh --scene game --window 1920x1080
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DPRIMORDIAL_TESTS=OFF -DPRIMORDIAL_BENCH=OFF -DPRIMORDIAL_WERROR=OFF
exec "$root/build/release/primordial" "$@"
