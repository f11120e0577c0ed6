#!/usr/bin/env bash
# Builds the libraries the web version links (SDL2, SDL2_ttf, freetype, Box2D, SQLite, zlib and
# libunibreak) for WebAssembly from Debian's source packages, once,
# into a cache outside the source tree named after their versions. Prints the cache's folder.
#   web/deps.sh fetch   the network part: the deb-src entry, apt-get update, apt-get source
#   web/deps.sh build   builds what is missing from the fetched sources (no network); prints the folder
set -euo pipefail

# Source package names, in build order.
SOURCES=(zlib sqlite3 box2d freetype libsdl2 libsdl2-ttf)
# Wanted, not required: the archive may not serve its source (then the page breaks lines by the
# simpler rules of frontend/line_breaks_plain.cpp).
OPTIONAL_SOURCES=(libunibreak)

CACHE_ROOT=${XDG_CACHE_HOME:-$HOME/.cache}/hailstone/web-deps
SOURCE_DIR=$CACHE_ROOT/sources
for source in "${OPTIONAL_SOURCES[@]}"; do
    [ -f "$SOURCE_DIR/$source.fetched" ] && SOURCES+=("$source")
done

candidate_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

# Our patches to Box2D, the same the native build applies (cmake/box2d-patches/: each says what
# it changes and why every result stays as it was).
BOX2D_PATCHES=("$(cd "$(dirname "$0")/.." && pwd)"/cmake/box2d-patches/*.patch)

# The cache key: the emscripten version, every library's source version and Box2D's patches.
cache_key() {
    local key
    key="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
    key+="_nlohmann-json3-dev-$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
    for source in "${SOURCES[@]}"; do key+="_${source}-$(candidate_version "$source")"; done
    key+="_box2d-patches-$(cat "${BOX2D_PATCHES[@]}" | sha1sum | cut -c1-16)"
    echo "$key" | sha1sum | cut -c1-16
}

# A deb-src entry beside each of the machine's own deb entries, same archive, same suites.
add_source_entries() {
    local list=/etc/apt/sources.list.d/hailstone-web-src.sources
    [ -f "$list" ] && return 0
    local entries=""
    for file in /etc/apt/sources.list.d/*.sources; do
        [ "$file" = "$list" ] && continue
        entries+=$(awk 'BEGIN{RS=""; ORS="\n\n"} /Types:[^\n]*deb/ && !/Types:[^\n]*deb-src/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$file")
        entries+=$'\n\n'
    done
    if [ -z "${entries//[$'\n']/}" ] && [ -f /etc/apt/sources.list ]; then
        entries=$(sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list)
        list=/etc/apt/sources.list.d/hailstone-web-src.list
    fi
    printf '%s\n' "$entries" >"$list"
    apt-get update -qq
}

# One fetch or build of the cache at a time: another worktree may be filling the same one. Held
# until the script ends.
lock_cache() {
    mkdir -p "$CACHE_ROOT"
    exec 9>"$CACHE_ROOT/lock"
    flock 9
}

fetch() {
    if ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then add_source_entries; fi
    local key
    key=$(cache_key)
    [ -f "$CACHE_ROOT/$key/done" ] && return 0
    lock_cache
    mkdir -p "$SOURCE_DIR"
    for source in "${SOURCES[@]}"; do
        fetch_one "$source"
    done
    for source in "${OPTIONAL_SOURCES[@]}"; do
        if [ ! -f "$SOURCE_DIR/$source.fetched" ]; then
            if fetch_one "$source"; then
                touch "$SOURCE_DIR/$source.fetched"
            else
                echo "note: the source package $source cannot be fetched; the page goes without it" >&2
            fi
        fi
    done
}

fetch_one() {
    local version upstream
    version=$(candidate_version "$1")
    upstream=${version#*:}
    upstream=${upstream%-*}
    if ls -d "$SOURCE_DIR/$1-$upstream"* >/dev/null 2>&1 || ls -d "$SOURCE_DIR"/*-"$upstream" >/dev/null 2>&1; then
        return 0
    fi
    echo "fetching the source package $1 $version" >&2
    (cd "$SOURCE_DIR" && apt-get source -qq "$1=$version" >&2)
}

# The unpacked source folder of a package (apt-get source names it <binary-ish>-<upstream>).
source_folder() {
    local version upstream
    version=$(candidate_version "$1")
    upstream=${version#*:}
    upstream=${upstream%-*}
    upstream=${upstream%+dfsg*}
    find "$SOURCE_DIR" -maxdepth 1 -mindepth 1 -type d -name "*-${upstream}*" | grep -i -- "$2" | head -1
}

build() {
    export NODE_PATH=/usr/share/nodejs
    local key out jobs
    key=$(cache_key)
    out=$CACHE_ROOT/$key
    if [ -f "$out/done" ]; then echo "$out"; return 0; fi
    lock_cache
    if [ -f "$out/done" ]; then echo "$out"; return 0; fi
    jobs=$(nproc)
    local work=$out/work
    rm -rf "$out"
    mkdir -p "$out/lib" "$out/include" "$work"
    local prefix=$out

    echo "building the web libraries into $out (once)" >&2
    # zlib: its CMake refuses the Debian tarball, so its C files are compiled one by one.
    local zsrc
    zsrc=$(source_folder zlib 'zlib-')
    mkdir "$work/zlib"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
        emcc -O2 -DZ_HAVE_UNISTD_H -c "$zsrc/$c.c" -o "$work/zlib/$c.o"
    done
    emar rcs "$prefix/lib/libz.a" "$work"/zlib/*.o
    cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"

    # SQLite: the amalgamation made natively, then compiled without threads.
    local ssrc
    ssrc=$(source_folder sqlite3 'sqlite3-')
    mkdir "$work/sqlite"
    (cd "$work/sqlite" && "$ssrc/configure" --disable-tcl -q >/dev/null)
    make -C "$work/sqlite" -s sqlite3.c >/dev/null 2>&1
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
    cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"

    local cm=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
    cmake_build() { # name source-folder cmake-args...
        local name=$1 src=$2
        shift 2
        "${cm[@]}" -S "$src" -B "$work/$name" "$@" >"$work/$name.log" 2>&1 ||
            { tail -30 "$work/$name.log" >&2; return 1; }
        cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 ||
            { tail -30 "$work/$name.log" >&2; return 1; }
        cmake --install "$work/$name" >>"$work/$name.log" 2>&1
    }
    # Box2D with our patches, on a copy: the fetched source stays as Debian made it.
    cp -r "$(source_folder box2d 'box2d-')" "$work/box2d-source"
    local patch
    for patch in "${BOX2D_PATCHES[@]}"; do
        patch -d "$work/box2d-source" -p1 --quiet <"$patch"
    done
    cmake_build box2d "$work/box2d-source" -DBOX2D_BUILD_UNIT_TESTS=OFF \
        -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
    cmake_build freetype "$(source_folder freetype 'freetype-')" -DFT_REQUIRE_ZLIB=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    cmake_build sdl2 "$(source_folder libsdl2 'libsdl2-\|SDL2-')" -DSDL_STATIC=ON -DSDL_SHARED=OFF \
        -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
    cmake_build sdl2_ttf "$(source_folder libsdl2-ttf 'ttf')" -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
    # libunibreak: its C files, and a package file for pkg-config.
    if [[ " ${SOURCES[*]} " == *" libunibreak "* ]]; then
        local usrc
        usrc=$(source_folder libunibreak 'unibreak')
        mkdir "$work/unibreak"
        for c in "$usrc"/src/*.c; do
            case $c in *test*) continue ;; esac
            emcc -O2 -c "$c" -o "$work/unibreak/$(basename "$c" .c).o"
        done
        emar rcs "$prefix/lib/libunibreak.a" "$work"/unibreak/*.o
        cp "$usrc"/src/*.h "$prefix/include/"
        mkdir -p "$prefix/lib/pkgconfig"
        printf 'prefix=%s\nName: libunibreak\nDescription: Unicode line breaking\nVersion: %s\nLibs: -L${prefix}/lib -lunibreak\nCflags: -I${prefix}/include\n' \
            "$prefix" "$(candidate_version libunibreak)" >"$prefix/lib/pkgconfig/libunibreak.pc"
    fi
    # nlohmann-json is headers alone: Debian's own, with a package file for the page's build.
    cp -r /usr/include/nlohmann "$prefix/include/"
    mkdir -p "$prefix/lib/cmake/nlohmann_json"
    cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<'CONFIG'
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
CONFIG
    printf 'set(PACKAGE_VERSION %s)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' \
        "$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | cut -d- -f1)" \
        >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
    rm -rf "$work"
    touch "$out/done"
    echo "$out"
}

case "${1:-}" in
    fetch) fetch ;;
    build) build ;;
    key) cache_key ;;
    *) echo "usage: web/deps.sh fetch | build | key" >&2; exit 2 ;;
esac
