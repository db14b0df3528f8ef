#!/usr/bin/env bash
# Installs the Debian packages that the game, its tests and its tools need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config clang-format
    clang libclang-rt-14-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-dev libfontconfig-dev
    fonts-dejavu-core
    libpugixml-dev libcurl4-openssl-dev libsqlite3-dev libspdlog-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    xvfb xauth
)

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
