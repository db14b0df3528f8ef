#!/usr/bin/env bash
# Configures (once) and builds the game for playing: the release preset's tilecross target
# only, without the tests and benchmarks, which a player does not need.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release --target tilecross
