#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# builds the optimized game that the autoplayer tests play and the browser bundle that the
# browser test plays (scripts/web.sh --build-only), runs the whole test suite, then runs
# every fuzz target for 30 s (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset asan
cmake --build --preset asan
bash scripts/build-game.sh
bash scripts/web.sh --build-only
ctest --preset asan
bash scripts/fuzz.sh 30
