#!/usr/bin/env bash
# Builds the release preset and prints the benchmark table: start-up to the first shown
# frame (headless and in a window under Xvfb), frame times while animating, idle processor
# use, peak memory, Save() and loading a language's categories. Set BENCH_RUNS to repeat
# the start-up runs (default 5) and BENCH_PEER_COMMAND to time another game's first window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-3}"
if [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release -j"$jobs" --target tilecross tilecross_bench >/dev/null
if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run >/dev/null; then
    exec python3 bench/process_bench.py build/release
fi
exec xvfb-run -a -s "-screen 0 1280x2048x24" python3 bench/process_bench.py build/release
