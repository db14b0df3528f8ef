#!/usr/bin/env bash
# A first window on a 1366 x 768 screen: the 540 x 960 window would not fit, so it opens
# smaller, in the same portrait shape, wholly inside the screen; a size given on the command
# line is kept as given. Argument: the game.
set -euo pipefail
game="$1"
dir=$(mktemp -d "${TMPDIR:-/tmp}/tilecross-first-window-XXXXXX")
trap 'rm -rf "$dir"' EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tilecross-tests-have-no-session-bus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
run() {
    xvfb-run -a -s "-screen 0 1366x768x24" "$game" --frames 5 --data-dir "$dir/$1" \
        --dump-state "$dir/$1.json" "${@:2}" 2>"$dir/$1.log" ||
        { cat "$dir/$1.log" >&2; exit 1; }
}
run first
run given --window 540x960
python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
first = json.load(open(f"{d}/first.json"))["window"]
assert first["height"] < 768 and first["height"] >= 600, first
assert abs(first["width"] / first["height"] - 540 / 960) < 0.01, first
assert 0 <= first["x"] and first["x"] + first["width"] <= 1366, first
assert 0 <= first["y"] and first["y"] + first["height"] <= 768, first
given = json.load(open(f"{d}/given.json"))["window"]
assert (given["width"], given["height"]) == (540, 960), given
print("first window", first, "given", given)
PY
