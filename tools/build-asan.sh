#!/usr/bin/env bash
# Installs what is missing, configures (once) and builds everything with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-asan/: its own directory, because compiler and flags
# differ from build/. The build also holds the fuzz targets of fuzz/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"
build="${ASAN_BUILD_DIR:-$root/build-asan}"
# Without UBSan's "function" check: with the fuzzer's coverage instrumentation, clang 14 cannot
# compile coroutines under it ("Cannot represent a difference across sections").
flags="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
flags+=" -fno-omit-frame-pointer"
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRW_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >&2
fi
cmake --build "$build" -j"$(nproc)" >&2
