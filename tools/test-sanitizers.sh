#!/usr/bin/env bash
# Every test through CTest in the sanitizer build (tools/build-asan.sh): a sanitizer report fails
# the test that caused it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build-asan.sh"
source "$root/tools/sanitizer-env.sh"
cd "${ASAN_BUILD_DIR:-$root/build-asan}"
# A test that hangs fails under its own name after 5 minutes instead of stalling the whole run.
ctest --output-on-failure --timeout 300 -j"$(nproc)" "$@"
