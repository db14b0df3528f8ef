#!/usr/bin/env bash
# A first start in a window at a size whose art came rasterized with the game draws the
# language screen, the main screen and the first level with its tutorial without starting
# the art helper, and shows the very pixels of a start that rasterizes everything itself; at
# a size without shipped rasters the helper draws them, into the data folder's cache.
# Arguments: the game, the assets folder.
set -euo pipefail
game="$1"
assets="$2"
dir=$(mktemp -d "${TMPDIR:-/tmp}/tilecross-shipped-art-XXXXXX")
trap 'rm -rf "$dir"' EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tilecross-tests-have-no-session-bus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
printf '%s\n' 'wait 2' 'click tr' 'click Confirm' 'wait 2' 'start 1 0' 'wait 4' 'click right' \
    'wait 3' 'click right' 'wait 3' 'click close' 'wait 3' >"$dir/play.txt"
# run NAME SIZE [ENV...]: a first start in a data folder of its own.
run() {
    env "${@:3}" xvfb-run -a "$game" --data-dir "$dir/$1" --window "$2" --seed 3 \
        --script "$dir/play.txt" --dump-state "$dir/$1.json" --screenshot "$dir/$1.png" \
        2>"$dir/$1.log" || { cat "$dir/$1.log" >&2; exit 1; }
}
run shipped 540x960 -u TILECROSS_ASSETS
run drawn 540x960 TILECROSS_ASSETS="$assets"
run other 720x1280 -u TILECROSS_ASSETS
python3 - "$dir" <<'PY'
import json, os, sys
d = sys.argv[1]
def art(name):
    return json.load(open(f"{d}/{name}.json"))["art"]
def cached(name):
    folder = f"{d}/{name}/cache/art"
    return len(os.listdir(folder)) if os.path.isdir(folder) else 0
shipped, drawn, other = art("shipped"), art("drawn"), art("other")
assert not shipped["helperAsked"] and shipped["parsed"] == 0, shipped
assert shipped["shippedReads"] > 0 and cached("shipped") == 0, (shipped, cached("shipped"))
assert drawn["helperAsked"] and drawn["shippedReads"] == 0 and cached("drawn") > 0, drawn
assert open(f"{d}/shipped.png", "rb").read() == open(f"{d}/drawn.png", "rb").read(), \
    "the shipped rasters draw other pixels than the helper's"
assert other["helperAsked"] and other["shippedReads"] == 0 and cached("other") > 0, other
for name in ("shipped", "drawn", "other"):
    log = open(f"{d}/{name}.log").read()
    assert "placeholder" not in log, (name, log)
print("shipped", shipped, "drawn", drawn, "other", other)
PY
