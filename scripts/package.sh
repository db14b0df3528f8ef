#!/usr/bin/env bash
# Builds the Debian packages of the game and of its server from the files git tracks (what
# a clean clone has), then checks them with lintian:
#   build/package/tilecross_<version>_amd64.deb         the game
#   build/package/tilecross-server_<version>_amd64.deb  the server and its systemd unit
#   build/package/*-dbgsym_<version>_amd64.deb          their debug symbols
# Installs what is missing first (scripts/setup.sh --package); --no-setup skips that.
# JOBS=N sets the build's parallel jobs (default 6). Exits non-zero when the build fails or
# lintian reports an error.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--no-setup" ]; then
    bash scripts/setup.sh --package
fi

version=$(sed -n 's/^project(tilecross .*VERSION \([0-9][0-9.]*\)).*/\1/p' CMakeLists.txt)
changelog=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [ "$version" != "$changelog" ]; then
    echo "package.sh: the project is version $version but packaging/debian/changelog's last" \
        "entry is $changelog: add an entry (and one to NEWS)" >&2
    exit 1
fi

out=build/package
src="$out/tilecross-$version"
rm -rf "$out"
mkdir -p "$src"
# The tracked files as they are in the work tree (deleted ones left out).
git ls-files -z | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$src"
cp -r packaging/debian "$src/debian"

(cd "$src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-6}" dpkg-buildpackage -b -us -uc)

changes="$out/tilecross_${version}_amd64.changes"
echo "lintian:"
lintian --fail-on error --display-info "$changes"
ls -l "$out"/*.deb
