#!/usr/bin/env bash
# The web build's toolchain and libraries: Debian's emscripten, Chromium and Node.js from apt, and
# static WebAssembly builds of the game's C libraries made from Debian's own source packages
# (emscripten's "ports" would download sources, which these machines cannot). Everything lands in
# a cache outside the checkout, so a second run costs nothing; a library whose archive is missing
# is built again. Prints the cache directory on standard output.
#
#   RW_WEB_CACHE   the cache (default ${XDG_CACHE_HOME:-~/.cache}/robot-workshop-web)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/web-env.sh
source "$root/tools/web-env.sh"
cache="$web_cache"
jobs="${RW_WEB_JOBS:-$(nproc)}"
say() { echo "web-deps: $*" >&2; }

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

# --- Debian packages --------------------------------------------------------------------------
wanted=(emscripten chromium nodejs npm dpkg-dev tcl nlohmann-json3-dev libcli11-dev)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm is optional where Node.js came with its own npm.
if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
  missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]}"
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
fi

# `apt-get source` needs deb-src entries: the same mirrors and suites apt already uses for binaries.
have_deb_src() {
  grep -rqsE '^\s*(deb-src\s|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
if ! have_deb_src; then
  src_list=/etc/apt/sources.list.d/robot-workshop-web-src.sources
  say "adding source entries for the mirrors apt uses ($src_list)"
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    # Only Debian's own archives: third-party repositories rarely publish sources.
    grep -q 'debian' "$f" || continue
    sed -E 's/^Types:\s*deb\s*$/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^\s*deb\s' /etc/apt/sources.list | sed -E 's/^\s*deb\s/deb-src /' \
      >"${tmp}.list" || true
    if [[ -s "${tmp}.list" ]]; then
      "${sudo_cmd[@]}" install -m 644 "${tmp}.list" /etc/apt/sources.list.d/robot-workshop-web-src.list
    fi
    rm -f "${tmp}.list"
  fi
  if [[ -s "$tmp" ]]; then "${sudo_cmd[@]}" install -m 644 "$tmp" "$src_list"; fi
  rm -f "$tmp"
  "${sudo_cmd[@]}" apt-get update -qq
fi

# --- emscripten with a cache of its own -------------------------------------------------------
# Debian's emscripten ships a frozen, read-only cache; a private copy lets it add the library
# variants the build asks for.
mkdir -p "$cache"
emcache="$cache/emcache"
if [[ ! -f "$emcache/.copied" ]]; then
  say "copying emscripten's cache to $emcache"
  rm -rf "$emcache"
  cp -a /usr/share/emscripten/cache "$emcache"
  touch "$emcache/.copied"
fi
em_config="$cache/emscripten.config"
{
  grep -vE '^\s*(FROZEN_CACHE|CACHE)\s*=' /usr/share/emscripten/.emscripten
  echo "CACHE = '$emcache'"
  echo "FROZEN_CACHE = False"
} >"$em_config.new"
mv "$em_config.new" "$em_config"

prefix="$cache/prefix"
src="$cache/src"
work="$cache/build"
mkdir -p "$prefix/lib" "$prefix/include" "$src" "$work"
# Threads: the engine's HTTP and scene loading run on worker threads, so every library is built
# for a shared memory.
export CFLAGS="-pthread -O2"
export CXXFLAGS="-pthread -O2 -fexceptions"

# fetch PACKAGE: unpacks Debian's source package once; prints its directory.
fetch() {
  local pkg="$1" dir
  dir="$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1 || true)"
  if [[ -z "$dir" ]]; then
    say "fetching the source package $pkg"
    rm -rf "$src/$pkg"
    mkdir -p "$src/$pkg"
    (cd "$src/$pkg" && apt-get source -qq "$pkg" >&2)
    dir="$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  fi
  echo "$dir"
}

# cmake_lib NAME ARCHIVE PACKAGE [cmake options...]: builds and installs into the prefix unless
# the archive is already there.
cmake_lib() {
  local name="$1" archive="$2" pkg="$3"
  shift 3
  if [[ -f "$prefix/lib/$archive" ]]; then return; fi
  local dir
  dir="$(fetch "$pkg")"
  say "building $name"
  rm -rf "${work:?}/$name"
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  [[ -f "$prefix/lib/$archive" ]] || { say "$name did not install $archive"; exit 1; }
}

# zlib: its CMake file wants Windows resources that Debian's tarball leaves out; the library is
# a handful of C files.
if [[ ! -f "$prefix/lib/libz.a" ]]; then
  dir="$(fetch zlib)"
  say "building zlib"
  rm -rf "${work:?}/zlib"
  mkdir -p "$work/zlib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc $CFLAGS -DHAVE_UNISTD_H -I"$dir" -c "$dir/$c.c" -o "$work/zlib/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$work/zlib"/*.o
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
fi
cmake_lib libpng libpng16.a libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
[[ -f "$prefix/lib/libpng.a" ]] || ln -sf libpng16.a "$prefix/lib/libpng.a"
cmake_lib SDL2 libSDL2.a libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=ON -DSDL_THREADS=ON
# FreeType's gzip support against the same zlib: its bundled copy would clash with it at link.
cmake_lib freetype libfreetype.a freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib SDL2_ttf libSDL2_ttf.a libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
# PNG and JPEG through the built-in stb decoder, SVG through the built-in nanosvg; PNG saving
# through the built-in miniz.
cmake_lib SDL2_image libSDL2_image.a libsdl2-image -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_lib SDL2_mixer libSDL2_mixer.a libsdl2-mixer -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_lib box2d libbox2d.a box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite: the amalgamation is generated from the source tree by its own (native) tools.
if [[ ! -f "$prefix/lib/libsqlite3.a" ]]; then
  dir="$(fetch sqlite3)"
  say "building SQLite"
  amal="$work/sqlite3-amalgamation"
  if [[ ! -f "$amal/sqlite3.c" ]]; then
    rm -rf "$amal"
    mkdir -p "$amal"
    (cd "$amal" && CFLAGS= "$dir/configure" --disable-tcl >"$amal.log" 2>&1 &&
      make sqlite3.c sqlite3.h >>"$amal.log" 2>&1) || { tail -n 40 "$amal.log" >&2; exit 1; }
  fi
  # One connection per thread at most; the store keeps its own mutexes out of the hot path.
  emcc $CFLAGS -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_WAL_SYNCHRONOUS=1 \
    -c "$amal/sqlite3.c" -o "$amal/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$amal/sqlite3.o"
  cp "$amal/sqlite3.h" "$prefix/include/"
fi

# Header-only libraries: the very headers the native build uses.
mkdir -p "$prefix/include"
[[ -d "$prefix/include/nlohmann" ]] || cp -r /usr/include/nlohmann "$prefix/include/"
[[ -d "$prefix/include/CLI" ]] || cp -r /usr/include/CLI "$prefix/include/"

# --- the browser test's driver ----------------------------------------------------------------
node_dir="$cache/node"
if [[ ! -d "$node_dir/node_modules/playwright-core" ]]; then
  say "installing playwright-core"
  mkdir -p "$node_dir"
  cp "$root/web/test/package.json" "$node_dir/package.json"
  cp "$root/web/test/package-lock.json" "$node_dir/"
  # The driver only: Debian's chromium is the browser, nothing else is downloaded.
  (cd "$node_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund \
    --loglevel=error >&2)
fi

echo "$cache"
