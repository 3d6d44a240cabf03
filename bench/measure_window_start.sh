#!/usr/bin/env bash
# Window start to the first menu frame on a display, for one or more binaries interleaved round
# by round: wall time of a run that opens the window on Main_Menu and quits after its first
# frames, with the machine's own audio (none in a container: the device fails to open) and with
# SDL's dummy audio driver for comparison. Prints median, fastest and slowest of each.
#   DISPLAY=:99 [MODES=device] bench/measure_window_start.sh ROUNDS BINARY [BINARY...]
set -euo pipefail
rounds="${1:?rounds}"
shift
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
ms() { # audio-driver binary: wall milliseconds of one start
  local t0 t1
  t0=$(date +%s%N)
  (cd "$root" && if [[ "$1" == device ]]; then
    "$2" --data-dir "$tmp/data" --scene Main_Menu --seconds 0.05 >/dev/null 2>&1
  else
    SDL_AUDIODRIVER=dummy "$2" --data-dir "$tmp/data" --scene Main_Menu --seconds 0.05 \
      >/dev/null 2>&1
  fi)
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
declare -A times
for b in "$@"; do ms device "$b" >/dev/null; done  # the data directory exists from here on
for ((i = 0; i < rounds; i++)); do
  for b in "$@"; do
    for audio in ${MODES:-device dummy}; do times["$b $audio"]+="$(ms "$audio" "$b")"$'\n'; done
  done
done
for key in "${!times[@]}"; do
  printf '%s' "${times[$key]}" | sort -n | awk -v k="$key" \
    '{a[NR]=$1} END {printf "%-60s median %4d ms  fastest %4d  slowest %4d\n", k, a[int((NR+1)/2)], a[1], a[NR]}'
done | sort
