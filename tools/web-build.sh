#!/usr/bin/env bash
# Builds the web page into build-web/web/ (WEB_BUILD_DIR overrides build-web): the libraries
# first (tools/web-deps.sh, cached), then the game with emcmake. Prints the page's folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/web-deps.sh" >/dev/null
# shellcheck source=tools/web-env.sh
source "$root/tools/web-env.sh"
build="${WEB_BUILD_DIR:-$root/build-web}"
if [[ ! -f "$build/build.ninja" ]]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRW_WEB=ON \
    -DRW_WEB_PREFIX="$web_cache/prefix" >&2
fi
cmake --build "$build" -j"${RW_WEB_JOBS:-$(nproc)}" >&2
echo "$build/web"
