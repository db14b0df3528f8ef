#!/usr/bin/env bash
# Builds the release preset and prints the benchmark table: start-up to the first pixel on
# screen and the process tree's peak memory beside the peer word game (Debian's tanglet when
# it is installed, or BENCH_PEER_COMMAND), at 540x960 and 1080x1920, first and later start,
# in BENCH_ROUNDS alternating rounds (default 12); frame times while animating, idle
# processor use, peak memory, Save() and loading a language's categories.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-3}"
if [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release -j"$jobs" --target tilecross tilecross_bench >/dev/null
# The start-up harness reads the X screen through shared memory (libx11-dev, libxext-dev).
if [ -f /usr/include/X11/extensions/XShm.h ]; then
    cc -O2 -Wall -Wextra -o build/release/firstpixel bench/firstpixel.c -lX11 -lXext
fi
# The floor: a bare SDL2 window, timed by the same harness.
cc -O2 -Wall -Wextra -o build/release/barewindow bench/barewindow.c $(sdl2-config --cflags --libs)
if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run >/dev/null; then
    exec python3 bench/process_bench.py build/release
fi
# A black root window (-br): the harness waits for the first pixel that is not black.
exec xvfb-run -a -s "-screen 0 1280x2048x24 -br" python3 bench/process_bench.py build/release
