#!/usr/bin/env bash
# Builds the C and C++ libraries that the browser bundle links, each from Debian's own source
# package with Debian's emscripten, once: every one is kept in the user's cache folder under
# its source package's version (and emscripten's), so that a later build, or a fresh clone,
# finds it there. Prints the install prefixes, one a line, for CMAKE_PREFIX_PATH.
#
#   scripts/web-deps.sh            build what is missing, print the prefixes
#   TILECROSS_WEB_DEPS=DIR         keep them in DIR (default: the user's cache folder)
set -euo pipefail

CACHE_ROOT="${TILECROSS_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tilecross/web-deps}"
JOBS="${JOBS:-6}"
mkdir -p "$CACHE_ROOT"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Emscripten keeps its compiled system libraries in a cache of its own; the Debian package's
# is not writable by a user, who gets one in the user's cache folder (as scripts/web.sh).
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
    export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tilecross/emscripten-cache"
fi
EMSCRIPTEN_VERSION="$(dpkg-query -W -f='${Version}' emscripten)"

log() { echo "web-deps: $*" >&2; }

# The version of a source package, as the archive has it.
source_version() {
    apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'
}

# Unpacks source package $1 into a fresh folder and prints the folder.
fetch_source() {
    local pkg="$1" work
    work="$(mktemp -d "$CACHE_ROOT/.src-$pkg.XXXXXX")"
    (cd "$work" && apt-get source -qq "$pkg" >/dev/null 2>"$work/apt.log") || {
        cat "$work/apt.log" >&2
        return 1
    }
    find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# The prefix of package $1 (its cache folder); built by function $2 when missing. The
# function gets the unpacked source and the prefix. The folder is named by the source
# package's version, emscripten's and the build function's text, so that a change to any
# of them builds it again.
dep() {
    local pkg="$1" builder="$2" version prefix src recipe
    version="$(source_version "$pkg")"
    if [ -z "$version" ]; then
        log "no source package $pkg (is there a deb-src entry?)"
        exit 1
    fi
    recipe="$(declare -f "$builder" | sha256sum | cut -c1-8)"
    prefix="$CACHE_ROOT/${pkg}_${version//:/-}_emscripten-${EMSCRIPTEN_VERSION//:/-}_$recipe"
    if [ ! -f "$prefix/.built" ]; then
        log "building $pkg $version from its Debian source package"
        rm -rf "$prefix"
        src="$(fetch_source "$pkg")"
        mkdir -p "$prefix"
        if ! "$builder" "$src" "$prefix" >"$prefix.log" 2>&1; then
            tail -n 40 "$prefix.log" >&2
            log "building $pkg failed; the whole log is $prefix.log"
            exit 1
        fi
        rm -rf "$(dirname "$src")"
        touch "$prefix/.built"
    fi
    echo "$prefix"
}

# emcmake cmake with the prefixes built so far visible to find_package.
em_cmake() {
    local src="$1" prefix="$2"
    shift 2
    emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_FIND_ROOT_PATH="$PREFIXES" -DCMAKE_PREFIX_PATH="$PREFIXES" "$@"
    cmake --build "$src/build-web" -j "$JOBS"
    cmake --install "$src/build-web"
}

build_sdl2() {
    em_cmake "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_freetype() {
    # With the zlib built here, rather than the copy of its own that would clash with it.
    em_cmake "$1" "$2" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
    em_cmake "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_INSTALL=ON
}

build_sdl2_mixer() {
    # Only the mixer: the game synthesizes its sounds, so no codec is needed.
    em_cmake "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
}

build_sqlite3() {
    # The amalgamation is made from the full source tree with the host's compiler and tclsh,
    # then compiled for the browser: one thread, no extensions loaded at run time, and no
    # write-ahead log (it needs shared memory, which the browser has not: the store keeps a
    # rollback journal there).
    local src="$1" prefix="$2"
    (cd "$src" && ./configure --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c sqlite3.h)
    mkdir -p "$prefix/include" "$prefix/lib"
    emcc -O2 -c "$src/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 \
        -DSQLITE_OMIT_WAL
    emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
    cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
}

build_zlib() {
    # Its own configure, with emscripten's compiler: the static library and its headers.
    local src="$1" prefix="$2"
    (cd "$src" && emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j "$JOBS" libz.a && emmake make install)
}

build_pugixml() {
    em_cmake "$1" "$2" -DPUGIXML_BUILD_TESTS=OFF
}

build_fmtlib() {
    em_cmake "$1" "$2" -DFMT_TEST=OFF -DFMT_DOC=OFF
}

build_spdlog() {
    em_cmake "$1" "$2" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF \
        -DSPDLOG_BUILD_TESTS=OFF -DSPDLOG_NO_THREAD_ID=ON -DSPDLOG_NO_TLS=ON
}

build_libsdl2_image() {
    # Only its SVG rasterizer is used: nanosvg, which the source package carries as two
    # headers; they are kept, not built.
    mkdir -p "$2/include/nanosvg"
    cp "$1/nanosvg.h" "$1/nanosvgrast.h" "$2/include/nanosvg/"
    cp "$1/LICENSE.txt" "$2/include/nanosvg/SDL_image-LICENSE.txt"
}

PREFIXES=""
add() {
    local p
    p="$(dep "$1" "$2")"
    PREFIXES="${PREFIXES:+$PREFIXES;}$p"
}
add libsdl2 build_sdl2
add zlib build_zlib
add freetype build_freetype
add libsdl2-ttf build_sdl2_ttf
add libsdl2-mixer build_sdl2_mixer
add sqlite3 build_sqlite3
add pugixml build_pugixml
add fmtlib build_fmtlib
add spdlog build_spdlog
add libsdl2-image build_libsdl2_image
echo "$PREFIXES" | tr ';' '\n'
