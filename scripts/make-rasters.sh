#!/usr/bin/env bash
# Rasterizes the art a first start draws (the language screen, the main screen and the first
# level, in both languages) at the given window sizes, with the game itself in a window that
# no screen shows, and keeps the rasters it made in OUT/WIDTHxHEIGHT/ to install with the
# game. Run by the build (the tilecross_rasters target).
#   make-rasters.sh GAME ASSETS OUT SIZE...
set -euo pipefail
game=$1
assets=$2
out=$3
shift 3
work=$(mktemp -d)
# A game built with the sanitizers: its leaks are the tests' to find, not the build's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" LSAN_OPTIONS="${LSAN_OPTIONS:-}:exitcode=0"
trap 'rm -rf "$work"' EXIT
printf 'wait 2\n' > "$work/language.txt"
# The first level opens with the tutorial: its five pages, then the level itself.
printf '%s\n' 'wait 2' 'start 1 0' 'wait 4' 'click right' 'wait 3' 'click right' 'wait 3' \
    'click right' 'wait 3' 'click right' 'wait 3' 'click close' 'wait 4' > "$work/level.txt"
for size in "$@"; do
    data="$work/$size"
    mkdir -p "$data"
    run() {
        # Assets named by TILECROSS_ASSETS come with no rasters: the game draws them all.
        HOME="$data" TILECROSS_ASSETS="$assets" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
            "$game" --data-dir "$data" --window "$size" --seed 1 "$@" > "$work/log" 2>&1 ||
            { cat "$work/log" >&2; exit 1; }
    }
    # A first start opens on the language screen; its choice leads to the main screen and
    # from there to the first level.
    run --script "$work/language.txt"
    find "$data" -mindepth 1 -maxdepth 1 ! -name cache -exec rm -rf {} +
    for lang in tr en; do
        run --lang "$lang" --script "$work/level.txt"
        # Each run a first start: only the art cache is kept from one to the next.
        find "$data" -mindepth 1 -maxdepth 1 ! -name cache -exec rm -rf {} +
    done
    ls "$data/cache/art/"*.rgba > /dev/null
done
# Replaced whole, so that a failed run leaves the rasters of the last good one.
rm -rf "$out.new"
mkdir -p "$out.new"
for size in "$@"; do
    mkdir -p "$out.new/$size"
    cp "$work/$size/cache/art/"*.rgba "$work/$size/cache/art/"*.size "$out.new/$size/"
done
chmod -R a-w,a+rX "$out.new"
if [ -d "$out" ]; then chmod -R u+w "$out"; fi
rm -rf "$out"
mv "$out.new" "$out"
