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
    share/icons/hicolor/scalable/apps/tilecross.svg share/man/man6/tilecross.6 \
    share/metainfo/example.tilecross.Tilecross.metainfo.xml; do
    [ -f "$prefix/$file" ] || fail "$file was not installed"
done
# The entry names the prefix's program, which starts before the prefix's bin/ is on the PATH.
entry="$prefix/share/applications/tilecross.desktop"
grep -qx "Exec=$prefix/bin/tilecross" "$entry" || fail "the menu entry's Exec: $(grep Exec "$entry")"
grep -qx "TryExec=$prefix/bin/tilecross" "$entry" || fail "the menu entry's TryExec"
grep -q '^Icon=tilecross$' "$entry" || fail "the menu entry's Icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry"
fi
# PNG icons at the usual sizes, each a square of its size, beside the scalable one.
for size in 16 22 24 32 48 64 128 256 512; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/tilecross.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/example.tilecross.Tilecross.metainfo.xml" \
        >"$prefix/appstream.log" || fail "appstreamcli validate: $(cat "$prefix/appstream.log")"
fi
if command -v man >/dev/null; then
    warnings=$(man --warnings -l "$prefix/share/man/man6/tilecross.6" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the man page: $warnings"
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
# The first start's art came rasterized for the common window sizes, read-only, and the
# game at such a size finds it there.
for size in 540x960 1080x1920; do
    ls "$prefix/share/tilecross/rasters/$size/"tile-*.rgba >/dev/null 2>&1 ||
        fail "no rasters for $size were installed"
done
[ -z "$(find "$prefix/share/tilecross/rasters" -perm /222 -type f)" ] ||
    fail "installed rasters are writable"
grep -qF "Art: rasters of the first screens from $prefix/share/tilecross/rasters/540x960" log.txt ||
    fail "the installed game does not read its rasters: $(grep 'Art:' log.txt || true)"
if grep -q 'Art: cannot use' log.txt; then
    fail "art is missing: $(grep 'Art: cannot use' log.txt | head -3)"
fi
# Two levels of category 1 paid 5 each over the installed starting gold.
grep -q '"currentGolds":133' state.json || fail "unexpected state: $(head -c 400 state.json)"
grep -q '"activeLevelIndex":2' state.json || fail "unexpected state: $(head -c 400 state.json)"
echo "installed to $prefix and played from there"
