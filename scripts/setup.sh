#!/usr/bin/env bash
# Installs the Debian packages that the game, its tests and its tools need; with --game only
# those that building and running the game needs (what scripts/play.sh asks for).
# Safe to run again: it only installs what is missing.
set -euo pipefail

GAME_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-dev libfontconfig-dev
    fonts-dejavu-core
    libpugixml-dev libcurl4-openssl-dev libsqlite3-dev libspdlog-dev libcli11-dev
)
DEVELOPER_PACKAGES=(
    clang-format clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    xvfb xauth python3
    # tilecross-server keeps attribution in SQLite or PostgreSQL; its tests and benchmark
    # start a temporary PostgreSQL, and its install test asks the installed server with curl
    libpq-dev postgresql curl
    # it serves the web bundle gzip- and brotli-compressed
    zlib1g-dev libbrotli-dev
    # its HTTP engine
    libmicrohttpd-dev
    # the browser test plays the web bundle (scripts/web.sh) in Debian's chromium through
    # playwright-core, from the npm registry (tests/web/package.json)
    chromium nodejs
)

PACKAGES=("${GAME_PACKAGES[@]}")
if [ "${1:-}" != "--game" ]; then
    PACKAGES+=("${DEVELOPER_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then
        SUDO="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" != "--game" ]; then
    # npm comes with a node of another packager; Debian's own node has it apart.
    if ! command -v npm >/dev/null; then
        SUDO=""
        if [ "$(id -u)" -ne 0 ]; then
            SUDO="sudo"
        fi
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
            --no-install-recommends npm
    fi
    web_tests="$(dirname "$0")/../tests/web"
    if [ ! -f "$web_tests/node_modules/playwright-core/package.json" ] ||
        [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
        (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
    fi
fi
