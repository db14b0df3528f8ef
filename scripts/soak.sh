#!/usr/bin/env bash
# The soak run (bench/soak.py): the autoplayer plays every level of both languages (2,000)
# in one process, by input events alone, switching from Turkish to English on the main
# screen; the save files are checked afterwards.
#   scripts/soak.sh [game|asan|all]   (default all)
# game: the optimized game of the game preset; the resident memory must grow by less than
#       5 MB from level 100 to the last.
# asan: the game of the asan preset, headless, under LeakSanitizer, which must report
#       nothing at exit (about ten times slower; its memory is not measured, as freed memory
#       waits in the sanitizer's quarantine), then two levels of each language in a window
#       under Xvfb, the way a player starts it.
# SOAK_LEVELS=N plays only N levels in all (Turkish first).
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
levels=()
if [ -n "${SOAK_LEVELS:-}" ]; then
    levels=(--levels "$SOAK_LEVELS")
fi
jobs=${JOBS:-3}

if [ "$which" = game ] || [ "$which" = all ]; then
    if [ ! -f build/game/build.ninja ]; then
        cmake --preset game >/dev/null
    fi
    cmake --build --preset game -j "$jobs"
    python3 bench/soak.py build/game/tilecross "${levels[@]}"
fi
if [ "$which" = asan ] || [ "$which" = all ]; then
    if [ ! -f build/asan/build.ninja ]; then
        cmake --preset asan >/dev/null
    fi
    cmake --build build/asan --target tilecross -j "$jobs"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1"
    # Only what the system's D-Bus library keeps for itself (the file says why).
    export LSAN_OPTIONS="${LSAN_OPTIONS:-}:suppressions=$PWD/tests/lsan.supp"
    python3 bench/soak.py build/asan/tilecross --no-memory "${levels[@]}"
    xvfb-run -a -s "-screen 0 1280x2048x24" \
        python3 bench/soak.py build/asan/tilecross --no-memory --window --each 2
fi
