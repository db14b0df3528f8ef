#!/usr/bin/env bash
# Builds the game for the browser into build/web/ and serves it on a free local port:
#
#   ./scripts/web.sh               install what is missing, build, serve (Ctrl-C stops)
#   ./scripts/web.sh --build-only  install what is missing and build
#   WEB_HOST=0.0.0.0 ./scripts/web.sh   serve to the local network too (a phone on the same
#                                       network opens the address printed for this machine)
#
# It installs the Debian packages it needs (apt-get, with sudo when you are not root), adds a
# deb-src entry for Debian's archive when there is none (the libraries are built from
# Debian's source packages), builds those libraries once into the cache folder
# (scripts/web-deps.sh), then the bundle with emscripten (web/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

BUILD_ONLY=0
case "${1:-}" in
    --build-only) BUILD_ONLY=1 ;;
    "") ;;
    *)
        echo "usage: $0 [--build-only]" >&2
        exit 2
        ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
APT=(env DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600)

# What building the bundle needs: emscripten, CMake and Ninja, the host tools that prepare the
# libraries' sources (dpkg-source, tclsh for SQLite's single file), the font shipped in the
# bundle, rsvg-convert for the icons, and node to serve it.
PACKAGES=(emscripten cmake ninja-build dpkg-dev tcl fonts-dejavu-core librsvg2-bin nodejs
    python3 ca-certificates)
missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        # A node of another packager (nodesource's nodejs) serves as well as Debian's.
        if [ "$p" = nodejs ] && command -v node >/dev/null; then
            continue
        fi
        missing+=("$p")
    fi
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${APT[@]}" update -qq
    updated=1
    "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's source packages, from the archive the binary packages come from.
if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -n 1)" ]; then
    echo "Adding a deb-src entry for Debian's archive"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $SUDO tee /etc/apt/sources.list.d/tilecross-deb-src.sources >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed -e 's/^deb /deb-src /' |
            $SUDO tee /etc/apt/sources.list.d/tilecross-deb-src.list >/dev/null
    fi
    "${APT[@]}" update -qq
    updated=1
fi
if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -n 1)" ] && [ "$updated" -eq 0 ]; then
    "${APT[@]}" update -qq
fi

# Emscripten's tools look for acorn among node's modules; Debian puts them here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Emscripten builds its own system libraries into a cache folder; the Debian package's is
# writable by root only, so another user gets one in the user's cache folder.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
    export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tilecross/emscripten-cache"
fi
PREFIXES="$(bash scripts/web-deps.sh | paste -sd ';')"

BUILD_DIR="$ROOT/build/web-build"
OUT="$ROOT/build/web"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    emcmake cmake -S web -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_FIND_ROOT_PATH="$PREFIXES" -DCMAKE_PREFIX_PATH="$PREFIXES" \
        -DTILECROSS_WEB_OUT="$OUT" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "${JOBS:-6}"
echo "The bundle is in $OUT"

if [ "$BUILD_ONLY" -eq 1 ]; then
    exit 0
fi

# The game's own server serves the bundle beside the weekly and attribution endpoints when
# one is built (TILECROSS_SERVER, else the newest under build/); otherwise a small static
# server serves the bundle alone (the game then plays without the weekly puzzle).
HOST="${WEB_HOST:-127.0.0.1}"
SERVER="${TILECROSS_SERVER:-$(ls -t build/*/server/tilecross-server 2>/dev/null | head -n 1 || true)}"
if [ -n "$SERVER" ] && [ -x "$SERVER" ]; then
    STATE="$(mktemp -d)"
    trap 'rm -rf "$STATE"' EXIT
    printf '{"webRoot": "%s"}\n' "$OUT" >"$STATE/server.json"
    echo "Serving with $SERVER (Ctrl-C stops it)"
    # The server prints the port it took; the address to open follows.
    "$SERVER" --config "$STATE/server.json" --listen "$HOST" --port "${WEB_PORT:-0}" \
        --data-dir "$STATE" --season-dir "$ROOT/assets/weekly" |
        sed -u -e 's|^listening on \(.*\)$|Tilecross is served at http://\1/|'
else
    exec node "$ROOT/tests/web/serve.js" "$OUT" "$HOST"
fi
