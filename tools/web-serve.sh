#!/usr/bin/env bash
# Builds the web page and serves it on http://127.0.0.1:PORT/ (default 8023) with the headers
# the game needs: cross-origin isolation for its threads, and no caching so a rebuild is seen.
#   tools/web-serve.sh [PORT]          RW_WEB_DIR=folder serves that folder without building
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${1:-8023}"
dir="${RW_WEB_DIR:-$("$root/tools/web-build.sh")}"
echo "web-serve: http://127.0.0.1:$port/ serves $dir" >&2
exec python3 "$root/tools/web_serve.py" "$dir" "$port"
