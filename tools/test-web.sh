#!/usr/bin/env bash
# Builds the web page (and its cached libraries), serves it on 127.0.0.1 and plays it in
# headless Chromium through Playwright (web/test/web.test.js). The browser's screenshots and
# the figures land in build-web/test-out/, beside the native screenshots they are compared with.
#   RW_WEB_TESTS=name,name   runs only the tests whose names contain one of these
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$("$root/tools/web-build.sh")"
# shellcheck source=tools/web-env.sh
source "$root/tools/web-env.sh"
build="${WEB_BUILD_DIR:-$root/build-web}"
out="$build/test-out"
rm -rf "$out"
mkdir -p "$out/native"

# The native game's headless screenshots of the same scenes, for comparison.
"$root/tools/build.sh"
native="${BUILD_DIR:-$root/build}/app/robot-workshop"
while read -r scene seconds; do
  "$native" --headless --data-dir "$out/native/data-$scene" --scene "$scene" --seed 7 \
    --seconds "$seconds" --screenshot "$out/native/$scene.png" >/dev/null
done <"$root/web/test/scenes.txt"

port_file="$out/port"
python3 "$root/tools/web_serve.py" "$dir" 0 >"$port_file" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [[ -s "$port_file" ]] && break; sleep 0.1; done
port="$(head -n1 "$port_file")"
NODE_PATH="$web_cache/node/node_modules" node "$root/web/test/web.test.js" \
  "http://127.0.0.1:$port/" "$out" "$out/native" "$root/web/test/scenes.txt"
