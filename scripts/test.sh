#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (which also compiles every header of src/ alone), runs clang-tidy on the C++ files changed
# since the last tag (scripts/tidy.sh), builds the optimized game that the autoplayer tests
# play and the browser bundle that the browser test plays (scripts/web.sh --build-only), runs
# the whole test suite, then runs every fuzz target for 30 s (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset asan
cmake --build --preset asan
bash scripts/tidy.sh
bash scripts/build-game.sh
bash scripts/web.sh --build-only
ctest --preset asan
bash scripts/fuzz.sh 30
