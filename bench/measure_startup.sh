#!/usr/bin/env bash
# Start-up to the first "Main_Menu" frame written as a PNG, side by side with the bare SDL2
# reference (bench/bare_first_frame), interleaved round by round so machine noise hits all alike;
# prints the median wall time of each and the peak resident memory.
#   bench/measure_startup.sh BUILD_DIR [ROUNDS] [OTHER_BUILD_DIR]
# "warm": a data directory used before (every start after the first); "first": a fresh data
# directory each round (the first start after installing); "first_unshipped": the same without
# the build's rasters (BUILD_DIR/share/raster moved aside for the run), so every SVG is
# rasterised and cached in the data directory, as before the build made them.
set -euo pipefail
build="${1:?build directory}"
rounds="${2:-15}"
other="${3:-}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
shipped="$build/share/raster"
trap '[[ -d "$tmp/raster" ]] && mv "$tmp/raster" "$shipped"; rm -rf "$tmp"' EXIT

ms() { # command...: wall milliseconds and peak RSS KB of one run
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$tmp/rss" "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo "$(((t1 - t0) / 1000000)) $(cat "$tmp/rss")"
}
game() { # binary data-dir
  (cd "$root" && ms "$1" --headless --data-dir "$2" --scene Main_Menu --seconds 0.016 \
    --screenshot "$tmp/menu.png")
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -A times rss
names=(bare warm first)
[[ -d "$shipped" ]] && names+=(first_unshipped)
[[ -n "$other" ]] && names+=(other_warm other_first)
game "$build/app/robot-workshop" "$tmp/warm" >/dev/null
[[ -n "$other" ]] && game "$other/app/robot-workshop" "$tmp/other_warm" >/dev/null
for ((i = 0; i < rounds; i++)); do
  for n in "${names[@]}"; do
    case "$n" in
      bare) r=$(ms "$build/bench/bare_first_frame" "" "$tmp/bare.png") ;;
      warm) r=$(game "$build/app/robot-workshop" "$tmp/warm") ;;
      first) r=$(game "$build/app/robot-workshop" "$tmp/first$i") ;;
      first_unshipped)
        mv "$shipped" "$tmp/raster"
        r=$(game "$build/app/robot-workshop" "$tmp/unshipped$i")
        mv "$tmp/raster" "$shipped"
        ;;
      other_warm) r=$(game "$other/app/robot-workshop" "$tmp/other_warm") ;;
      other_first) r=$(game "$other/app/robot-workshop" "$tmp/ofirst$i") ;;
    esac
    times[$n]+="${r% *}"$'\n'
    rss[$n]+="${r#* }"$'\n'
  done
done
for n in "${names[@]}"; do
  printf '%-16s median %4d ms  peak RSS %6d KB\n' "$n" \
    "$(printf '%s' "${times[$n]}" | median)" "$(printf '%s' "${rss[$n]}" | median)"
done
