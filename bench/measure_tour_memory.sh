#!/usr/bin/env bash
# Peak resident memory over the headless tour that tools/run.sh plays without a display, for one
# or more builds, round by round; prints each build's median for a fresh data directory (the
# first start, which also fills the raster cache) and for one that holds the cache already.
#   bench/measure_tour_memory.sh BUILD_DIR [OTHER_BUILD_DIR ...] [-- ROUNDS]
set -euo pipefail
builds=()
rounds=7
while (($#)); do
  if [[ "$1" == "--" ]]; then
    rounds="${2:?rounds}"
    break
  fi
  builds+=("$1")
  shift
done
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
tour() { # binary data-dir: peak RSS in KB
  (cd "$root" && /usr/bin/time -f "%M" -o "$tmp/rss" "$1" --headless --data-dir "$2" \
    --script docs/examples/tour.script.json --seconds 17 --screenshot "$tmp/tour.png" \
    >/dev/null 2>&1)
  cat "$tmp/rss"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
declare -A fresh warm
for ((b = 0; b < ${#builds[@]}; b++)); do tour "${builds[b]}/app/robot-workshop" "$tmp/warm$b" >/dev/null; done
for ((i = 0; i < rounds; i++)); do
  for ((b = 0; b < ${#builds[@]}; b++)); do
    fresh[$b]+="$(tour "${builds[b]}/app/robot-workshop" "$tmp/fresh$b-$i")"$'\n'
    warm[$b]+="$(tour "${builds[b]}/app/robot-workshop" "$tmp/warm$b")"$'\n'
  done
done
for ((b = 0; b < ${#builds[@]}; b++)); do
  printf '%-40s fresh %6d KB  warm %6d KB\n' "${builds[b]}" \
    "$(printf '%s' "${fresh[$b]}" | median)" "$(printf '%s' "${warm[$b]}" | median)"
done
