#!/usr/bin/env bash
# Installs the Debian packages that the game, its tests and its tools need; with --game only
# those that building and running the game needs (what scripts/play.sh asks for), with
# --package those that scripts/package.sh needs.
# Safe to run again: it only installs what is missing.
set -euo pipefail

GAME_PACKAGES=(
    # make for the plain `cmake -B build` (Unix Makefiles), ninja for the presets
    cmake make ninja-build g++ pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-dev libfontconfig-dev
    fonts-dejavu-core
    # rsvg-convert makes the PNG icons that the game installs beside its scalable one
    librsvg2-bin
    libpugixml-dev libcurl4-openssl-dev libsqlite3-dev libspdlog-dev libcli11-dev zlib1g-dev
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
    # the install test checks the icons, the menu entry, the metainfo and the man page
    file desktop-file-utils appstream man-db
    # the browser test plays the web bundle (scripts/web.sh) in Debian's chromium through
    # playwright-core, from the npm registry (tests/web/package.json)
    chromium nodejs
)
# scripts/package.sh: the server's libraries and Debian's packaging tools
PACKAGE_PACKAGES=(
    libcpp-httplib-dev libpq-dev zlib1g-dev libbrotli-dev libmicrohttpd-dev
    debhelper dpkg-dev lintian appstream desktop-file-utils man-db file
)

PACKAGES=("${GAME_PACKAGES[@]}")
case "${1:-}" in
--game) ;;
--package) PACKAGES+=("${PACKAGE_PACKAGES[@]}") ;;
*) PACKAGES+=("${DEVELOPER_PACKAGES[@]}") ;;
esac

missing=()
for p in $(printf '%s\n' "${PACKAGES[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    # sudo resets the environment, so the variable goes on its command line, through env.
    SUDO=(env DEBIAN_FRONTEND=noninteractive)
    if [ "$(id -u)" -ne 0 ]; then
        SUDO=(sudo env DEBIAN_FRONTEND=noninteractive)
    fi
    echo "Installing: ${missing[*]}"
    "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
        "${missing[@]}"
    # Debian's postgresql makes a database cluster and starts and enables its server. The
    # tests start a temporary server of their own from its programs and need neither: the
    # cluster made here is stopped and no longer started at boot (pg_dropcluster 15 main
    # deletes it for good).
    if printf '%s\n' "${missing[@]}" | grep -qx postgresql; then
        if [ -d /run/systemd/system ]; then
            "${SUDO[@]}" systemctl disable --now postgresql.service >/dev/null 2>&1 || true
        elif command -v pg_lsclusters >/dev/null; then
            pg_lsclusters -h 2>/dev/null | while read -r version cluster _; do
                "${SUDO[@]}" pg_ctlcluster "$version" "$cluster" stop 2>/dev/null || true
            done
            "${SUDO[@]}" update-rc.d postgresql disable >/dev/null 2>&1 || true
        fi
    fi
fi

case "${1:-}" in
--game | --package) ;;
*)
    # npm comes with a node of another packager; Debian's own node has it apart.
    if ! command -v npm >/dev/null; then
        NPM_SUDO=(env DEBIAN_FRONTEND=noninteractive)
        if [ "$(id -u)" -ne 0 ]; then
            NPM_SUDO=(sudo env DEBIAN_FRONTEND=noninteractive)
        fi
        "${NPM_SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
            --no-install-recommends npm
    fi
    web_tests="$(dirname "$0")/../tests/web"
    if [ ! -f "$web_tests/node_modules/playwright-core/package.json" ] ||
        [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
        (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
    fi
    ;;
esac
