#!/usr/bin/env bash
# Counts the instructions the game spends drawing, with valgrind's callgrind: the same count
# for the same binary, inputs and seed whatever else the machine is doing, so two builds
# compare exactly where timings on a shared machine drift.
#
# Usage: bench/render_instructions.sh GAME [WINDOW]   (under Xvfb: xvfb-run -a -s "-screen 0 1280x2048x24")
# Prints two totals: inside Display::Render while the letters of a level fly (category 3,
# level 4, solved), and inside Engine::RunFrame over 20 s of the main screen left alone.
# Each is the second run in its data folder, so the art comes from the cache.
set -euo pipefail
game="$1"
window="${2:-1080x1920}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count() {
    local data="$1" toggle="$2" script="$3"
    "$game" --data-dir "$data" --lang tr --seed 7 --window "$window" --script "$script" \
        >/dev/null 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$toggle" \
        "$game" --data-dir "$data" --lang tr --seed 7 --window "$window" --script "$script" \
        >/dev/null 2>&1
    callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'
}
mkdir -p "$work/fly" "$work/idle"
printf 'start 3 3\nwait 3\nsolve\nwait 4\n' >"$work/fly.txt"
printf 'wait 20\n' >"$work/idle.txt"
echo "letters flying, drawing: $(count "$work/fly" 'Display::Render*' "$work/fly.txt") instructions"
echo "main screen idle 20 s, whole frames: $(count "$work/idle" 'Engine::RunFrame*' "$work/idle.txt") instructions"
