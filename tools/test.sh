#!/usr/bin/env bash
# Builds everything and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build.sh"
build="${BUILD_DIR:-$root/build}"
cd "$build"
# A test that hangs fails under its own name after 5 minutes instead of stalling the whole run.
ctest --output-on-failure --timeout 300 -j"$(nproc)" "$@"
