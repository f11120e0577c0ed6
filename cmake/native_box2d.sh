#!/usr/bin/env bash
# Builds Box2D from Debian's own source package (the version libbox2d-dev ships, Debian's patches
# applied, no change of ours) as a static library, once, into a cache outside the source tree
# named after the source version, the compiler and the flags. Prints the folder holding its CMake
# package (for -Dbox2d_DIR), or nothing where the source cannot be had: the build then uses
# Debian's shared library, with the same results.
#
# Why: the game calls Box2D hundreds of thousands of times a minute across the shared library's
# PLT; linked statically and compiled with -O3 the same code costs some 5 % fewer instructions
# per game hour, with byte-identical results (floating point is not contracted or reordered at
# -O3 on x86-64 without -ffast-math). Box2D's step timers are replaced by no-ops of our own
# (src/engine/physics/box2d_timer.cpp) in both cases: the static library's own timer object is
# then never linked in.
#   cmake/native_box2d.sh          prints the package folder (building it the first time)
set -euo pipefail
cd "$(dirname "$0")/.."

# Fat objects: the compiled code for the programs linked as usual (the tests), and the compiler's
# own form for those optimised at link with the game (cmake/HailstoneTarget.cmake), where Box2D's
# calls between its own files and the game's calls into it are inlined too: some 5 % fewer
# instructions again, with the same results.
FLAGS="-O3 -DNDEBUG -flto=auto -ffat-lto-objects"
SOURCES=${XDG_CACHE_HOME:-$HOME/.cache}/hailstone/web-deps/sources
CACHE_ROOT=${XDG_CACHE_HOME:-$HOME/.cache}/hailstone/native-box2d

source_folder() {
    find "$SOURCES" -maxdepth 1 -mindepth 1 -type d -name 'box2d-*' 2>/dev/null | sort -V | tail -1
}

installed_version() { dpkg-query -W -f='${Version}' libbox2d-dev 2>/dev/null; }

src=$(source_folder)
if [ -z "$src" ] && ! web/deps.sh fetch >&2; then
    echo "note: Box2D's source package cannot be fetched; using Debian's shared library" >&2
    exit 0
fi
src=$(source_folder)
[ -n "$src" ] || exit 0

# The source must be the one of the library Debian installs: the two give the same results.
version=$(installed_version)
upstream=${version#*:}
upstream=${upstream%-*}
if [ "$(basename "$src")" != "box2d-$upstream" ]; then
    echo "note: Box2D's source ($(basename "$src")) is not libbox2d-dev's $version;" \
        "using Debian's shared library" >&2
    exit 0
fi

key="box2d-$version"_"g++-$(g++ -dumpfullversion)"_"$(echo "$FLAGS" | sha1sum | cut -c1-8)"
out=$CACHE_ROOT/$key
package=$out/lib/cmake/box2d
# Builds running side by side (several worktrees, CI) wait for the first to finish this one.
mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/$key.lock"
flock 9
if [ ! -f "$out/done" ]; then
    echo "building Box2D $version from its Debian source into $out (once)" >&2
    rm -rf "$out"
    mkdir -p "$out"
    log=$out/build.log
    if ! { cmake -S "$src" -B "$out/work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE="$FLAGS" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBOX2D_BUILD_UNIT_TESTS=OFF \
        -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF -DCMAKE_INSTALL_PREFIX="$out" &&
        cmake --build "$out/work" -j "$(nproc)" && cmake --install "$out/work"; } >"$log" 2>&1; then
        tail -20 "$log" >&2
        echo "note: Box2D did not build from its source; using Debian's shared library" >&2
        exit 0
    fi
    rm -rf "$out/work"
    touch "$out/done"
fi
if [ -f "$package/box2dConfig.cmake" ]; then echo "$package"; fi
