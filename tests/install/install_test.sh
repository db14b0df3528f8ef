#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from there: it must
# find the prefix's assets next to itself, not the source tree it was built from.
# Argument: the build folder.
set -euo pipefail
build="$1"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tilecross-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --component game --prefix "$prefix" >"$prefix/install.log"

for file in bin/tilecross share/tilecross/assets/Levels/tr/1/0.txt \
    share/tilecross/assets/XML/Language_en.xml share/tilecross/assets/art/tile.svg \
    share/tilecross/assets/config/game.json share/applications/tilecross.desktop \
    share/icons/hicolor/scalable/apps/tilecross.svg; do
    [ -f "$prefix/$file" ] || fail "$file was not installed"
done
grep -q '^Exec=tilecross$' "$prefix/share/applications/tilecross.desktop" || fail "the menu entry's Exec"
grep -q '^Icon=tilecross$' "$prefix/share/applications/tilecross.desktop" || fail "the menu entry's Icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/tilecross.desktop"
fi

# A value that only the prefix's assets have shows which assets the game read.
sed -i 's/"startingGolds": *[0-9]*/"startingGolds": 123/' \
    "$prefix/share/tilecross/assets/config/game.json"
grep -q '"startingGolds": 123' "$prefix/share/tilecross/assets/config/game.json" ||
    fail "cannot mark the installed game.json"

cd "$prefix"
printf 'wait 0.5\nclick Continue\nwait 1\nplay-through 2\n' >play.txt
env -u TILECROSS_ASSETS -u TILECROSS_DATA_DIR ./bin/tilecross --headless --lang tr \
    --data-dir "$prefix/data" --script play.txt --dump-state state.json 2>log.txt ||
    fail "the installed game failed: $(tail -20 log.txt)"
grep -qF "Assets folder $prefix/share/tilecross/assets (installed)" log.txt ||
    fail "the log does not name the installed assets: $(grep 'Assets folder' log.txt || true)"
if grep -q 'Art: cannot use' log.txt; then
    fail "art is missing: $(grep 'Art: cannot use' log.txt | head -3)"
fi
# Two levels of category 1 paid 5 each over the installed starting gold.
grep -q '"currentGolds":133' state.json || fail "unexpected state: $(head -c 400 state.json)"
grep -q '"activeLevelIndex":2' state.json || fail "unexpected state: $(head -c 400 state.json)"
echo "installed to $prefix and played from there"
