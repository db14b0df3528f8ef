#!/usr/bin/env bash
# The soak run (bench/soak.py): the autoplayer plays every level of both languages (2,000)
# in one process, by input events alone, switching from Turkish to English on the main
# screen; the save files are checked afterwards.
#   scripts/soak.sh [game|lsan|window|all|build-lsan]   (default all: game, lsan, window)
# game:   the optimized game of the game preset; the resident memory must grow by less than
#         5 MB from level 100 to the last.
# lsan:   the same game built with LeakSanitizer (the lsan preset, as fast as the game),
#         which must report nothing at exit. Its memory is not measured: the sanitizer's
#         allocator is not the one a player's game runs on.
# window: the game of the asan preset in a window under Xvfb, the way a player starts it,
#         two levels of each language under LeakSanitizer.
# build-lsan: only builds the lsan preset's game (the soak test's fixture).
# SOAK_LEVELS=N plays only N levels in all (Turkish first); JOBS=N caps the build (3).
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
levels=()
if [ -n "${SOAK_LEVELS:-}" ]; then
    levels=(--levels "$SOAK_LEVELS")
fi
jobs=${JOBS:-3}
# Only what the system's D-Bus library keeps for itself (the file says why).
export LSAN_OPTIONS="${LSAN_OPTIONS:-}:suppressions=$PWD/tests/lsan.supp"

build() {
    if [ ! -f "build/$1/build.ninja" ]; then
        cmake --preset "$1" >/dev/null
    fi
    cmake --build "build/$1" --target tilecross -j "$jobs"
}

case "$which" in
    game | lsan | window | all | build-lsan) ;;
    *)
        echo "usage: scripts/soak.sh [game|lsan|window|all|build-lsan]" >&2
        exit 2
        ;;
esac
if [ "$which" = build-lsan ]; then
    build lsan
    exit 0
fi
if [ "$which" = game ] || [ "$which" = all ]; then
    build game
    python3 bench/soak.py build/game/tilecross "${levels[@]}"
fi
if [ "$which" = lsan ] || [ "$which" = all ]; then
    build lsan
    python3 bench/soak.py build/lsan/tilecross --no-memory "${levels[@]}"
fi
if [ "$which" = window ] || [ "$which" = all ]; then
    build asan
    DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tilecross-tests-have-no-session-bus" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1" xvfb-run -a -s "-screen 0 1280x2048x24" \
        python3 bench/soak.py build/asan/tilecross --no-memory --window --each 2
fi
