#!/usr/bin/env bash
# 10,000 8 x 8 sprites drawn by the engine against a bare SDL replay of the same calls
# (bench_render's BM_DrawSprites and BM_BareSdlReplay), for one or more builds, round by round so
# machine noise hits all alike; prints the fastest of each build's repetitions and their ratio.
#   bench/measure_sprites.sh BUILD_DIR [OTHER_BUILD_DIR ...] [-- ROUNDS]
set -euo pipefail
builds=()
rounds=3
while (($#)); do
  if [[ "$1" == "--" ]]; then
    rounds="${2:?rounds}"
    break
  fi
  builds+=("$1")
  shift
done
for ((i = 0; i < rounds; i++)); do
  for b in "${builds[@]}"; do
    "$b/bench/bench_render" --benchmark_filter='BM_DrawSprites/10000/8|BM_BareSdlReplay/10000/8' \
      --benchmark_repetitions=15 --benchmark_min_time=0.2 2>/dev/null | awk -v b="$b" '
      /^BM_DrawSprites\/10000\/8 / { if (!d || $2 < d) d = $2 }
      /^BM_BareSdlReplay\/10000\/8 / { if (!r || $2 < r) r = $2 }
      END { printf "%-40s engine %6.2f ms  bare %6.2f ms  ratio %.3f\n", b, d, r, d / r }'
  done
done
