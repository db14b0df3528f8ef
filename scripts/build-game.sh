#!/usr/bin/env bash
# Configures (once) and builds the game for playing: the game preset's tilecross target
# alone, optimized, without the tests and benchmarks that a player does not need. The game
# is build/game/tilecross.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/game/build.ninja ]; then
    cmake --preset game >/dev/null
fi
cmake --build --preset game
