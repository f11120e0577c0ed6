#!/usr/bin/env bash
# Builds the page into build/web/: the game compiled by emscripten against the libraries that
# web/deps.sh built (once, into its cache), the fonts cut down to the characters the game shows,
# and the page's own files. No network: ./dev web fetches what is needed first.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs

deps=$(web/deps.sh build)
work=build/web-build
site=build/web
mkdir -p "$work" "$site"

# The fonts the game opens, at the paths it opens them from; the CJK faces (the Japanese face of
# Noto Sans CJK's collections, regular and bold) only with the characters the game's texts use
# (each full collection is about 20 MB).
fonts=$work/fonts
noto=/usr/share/fonts/opentype/noto
mkdir -p "$fonts/fonts/truetype/dejavu" "$fonts/fonts/opentype/noto"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    "$fonts/fonts/truetype/dejavu/"
python3 web/font_characters.py src >"$work/font-characters.txt"
cut=$fonts/fonts/opentype/noto/NotoSansCJKjp
if [ ! -f "$cut-Regular.otf" ] || [ ! -f "$cut-Bold.otf" ] ||
    ! cmp -s "$work/font-characters.txt" "$work/font-characters.done"; then
    for weight in Regular Bold; do
        pyftsubset "$noto/NotoSansCJK-$weight.ttc" --font-number=0 \
            --text-file="$work/font-characters.txt" \
            --output-file="$cut-$weight.otf" --no-hinting \
            --desubroutinize
    done
    cp "$work/font-characters.txt" "$work/font-characters.done"
fi

# pkg-config sees the page's libraries alone, never the machine's.
export PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" PKG_CONFIG_PATH=
emcmake cmake -S . -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DCMAKE_CXX_FLAGS="-fexceptions -isystem $PWD/web/compat" \
    -DHAILSTONE_BUILD_BENCH=OFF -DHAILSTONE_WEB_SUITES=ON -DHAILSTONE_WEB_FONTS="$PWD/$fonts" >/dev/null
cmake --build "$work/cmake" --target hailstone_web ${HAILSTONE_WEB_TARGETS:-} -j "$(nproc)"

for file in hailstone.js hailstone.wasm hailstone.data; do
    cp "$work/cmake/web/$file" "$site/"
done
cp web/page/* "$site/"
python3 web/make_icons.py "$site"
# A new build is a new keep for the service worker.
build=$(cat "$site/hailstone.wasm" "$site/hailstone.js" "$site/hailstone.data" "$site"/page.* | sha1sum | cut -c1-12)
sed -i "s/__BUILD__/$build/" "$site/sw.js"
echo "built the page into $site/ ($(du -sh "$site" | cut -f1) unpacked)" >&2
