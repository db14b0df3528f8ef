#!/usr/bin/env bash
# Builds tilecross-server on a fresh Debian 12 machine and starts it as a systemd service.
# Run from a checkout as root: sudo bash server/install.sh
set -euo pipefail
cd "$(dirname "$0")/.."
apt-get update
apt-get install -y --no-install-recommends build-essential cmake ninja-build pkg-config \
    libsqlite3-dev libcurl4-openssl-dev libpugixml-dev libspdlog-dev libcli11-dev \
    libcpp-httplib-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-dev \
    libfontconfig-dev curl
cmake -S . -B build/server -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTILECROSS_TESTS=OFF -DTILECROSS_BENCH=OFF
cmake --build build/server --target tilecross-server
install -m 755 build/server/server/tilecross-server /usr/local/bin/tilecross-server
install -d /usr/local/share/tilecross-server/weekly /etc/tilecross-server
install -m 644 assets/weekly/*.txt /usr/local/share/tilecross-server/weekly/
if [ ! -e /etc/tilecross-server/config.json ]; then
    install -m 644 server/config.example.json /etc/tilecross-server/config.json
fi
id tilecross >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin tilecross
install -m 644 server/tilecross-server.service /etc/systemd/system/tilecross-server.service
systemctl daemon-reload
systemctl enable --now tilecross-server
systemctl restart tilecross-server
sleep 1
curl -fsS http://127.0.0.1:8080/healthz && echo
