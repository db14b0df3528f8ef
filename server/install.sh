#!/usr/bin/env bash
# Builds tilecross-server on a fresh Debian 12 machine and starts it as a systemd service.
# Run from a checkout as root: sudo bash server/install.sh
#
# Options (for packaging and for the install test):
#   --prefix DIR     where the program and the seasons go (default /usr/local)
#   --destdir DIR    install everything under DIR (a staging root): no packages, no user,
#                    no systemctl
#   --binary FILE    install this tilecross-server instead of building one
#   --no-packages    do not apt-get install the build dependencies
#   --no-start       do not enable or start the service
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=/usr/local
destdir="${DESTDIR:-}"
binary=""
packages=1
start=1
system=1
while [ $# -gt 0 ]; do
    case "$1" in
    --prefix) prefix="$2"; shift 2 ;;
    --destdir) destdir="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --no-packages) packages=0; shift ;;
    --no-start) start=0; shift ;;
    *) echo "install.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
case "$prefix" in
/*) ;;
*) echo "install.sh: --prefix must be an absolute path" >&2; exit 2 ;;
esac
if [ -n "$destdir" ]; then
    destdir="$(mkdir -p "$destdir" && cd "$destdir" && pwd)"
    packages=0
    start=0
    system=0
fi

if [ "$packages" = 1 ]; then
    apt-get update
    apt-get install -y --no-install-recommends build-essential cmake ninja-build pkg-config \
        libsqlite3-dev libpq-dev libcurl4-openssl-dev libpugixml-dev libspdlog-dev \
        libcli11-dev libcpp-httplib-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
        librsvg2-dev libfontconfig-dev curl libmicrohttpd-dev zlib1g-dev libbrotli-dev
fi
if [ -z "$binary" ]; then
    cmake -S . -B build/server -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTILECROSS_TESTS=OFF -DTILECROSS_BENCH=OFF
    cmake --build build/server --target tilecross-server
    binary=build/server/server/tilecross-server
fi

root="$destdir"
share="$prefix/share/tilecross-server"
install -d "$root$prefix/bin" "$root$share/weekly" "$root/etc/tilecross-server" \
    "$root/etc/systemd/system"
install -m 755 "$binary" "$root$prefix/bin/tilecross-server"
install -m 644 assets/weekly/*.txt "$root$share/weekly/"
# The unit and the example name /usr/local; another prefix is written into both.
sed "s|/usr/local/|$prefix/|g" server/tilecross-server.service \
    >"$root/etc/systemd/system/tilecross-server.service"
chmod 644 "$root/etc/systemd/system/tilecross-server.service"

if [ "$system" = 1 ]; then
    id tilecross >/dev/null 2>&1 ||
        useradd --system --no-create-home --shell /usr/sbin/nologin tilecross
fi
# The configuration may hold a PostgreSQL password: readable by root and the server only.
# An existing one is kept as it is.
config="$root/etc/tilecross-server/config.json"
if [ ! -e "$config" ]; then
    sed "s|/usr/local/|$prefix/|g" server/config.example.json >"$config"
    chmod 640 "$config"
    if [ "$system" = 1 ]; then
        chgrp tilecross "$config"
    fi
fi

# The address the configuration makes the server listen on, to ask it whether it is up:
# "listen" and "port" of the JSON file (the server's defaults, 127.0.0.1 and 8080, when it
# sets none); an address that listens everywhere is asked on the loopback address.
configured() {
    sed -n "s/.*\"$1\"[[:space:]]*:[[:space:]]*\"\{0,1\}\([^\",}]*\)\"\{0,1\}.*/\1/p" "$config" |
        head -n 1
}
health_url() {
    local host port
    host=$(configured listen)
    port=$(configured port)
    case "$host" in
    "" | 0.0.0.0) host=127.0.0.1 ;;
    "::") host="[::1]" ;;
    *:*) host="[$host]" ;;
    esac
    echo "http://$host:${port:-8080}/healthz"
}

if [ "$start" = 1 ]; then
    systemctl daemon-reload
    systemctl enable --now tilecross-server
    systemctl restart tilecross-server
    url=$(health_url)
    for _ in $(seq 20); do
        if curl -fsS "$url"; then
            echo
            exit 0
        fi
        sleep 0.5
    done
    echo "install.sh: the server does not answer at $url; see journalctl -u tilecross-server" >&2
    exit 1
else
    echo "installed under ${root:-/}; not started; it will answer at $(health_url)"
fi
