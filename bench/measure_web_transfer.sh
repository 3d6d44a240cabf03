#!/usr/bin/env bash
# What a first visit to the web page downloads: each file of the built page raw and as a
# static host sends it compressed (gzip -9; brotli where the host has it is smaller still).
#   bench/measure_web_transfer.sh [PAGE_DIR]   (default build-web/web)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build-web/web}"
total_raw=0
total_gz=0
for f in index.html icon.svg robot-workshop.js robot-workshop.worker.js robot-workshop.wasm \
  robot-workshop.data; do
  [[ -f "$dir/$f" ]] || continue
  raw=$(stat -c %s "$dir/$f")
  gz=$(gzip -9 -c "$dir/$f" | wc -c)
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  printf '%-26s %10d bytes  %10d gzip\n' "$f" "$raw" "$gz"
done
printf '%-26s %10d bytes  %10d gzip\n' total "$total_raw" "$total_gz"
