#!/usr/bin/env bash
# CPU and memory of a window on a static screen: runs the game on DISPLAY with a scene for
# 14 s and reads its CPU time from /proc over 10 s (from 3 s to 13 s), as a share of one core,
# and its peak resident memory.
# A script (third argument) brings the screen to the state to measure, e.g. a paused runner.
#   DISPLAY=:99 bench/measure_window.sh BINARY [SCENE] [SCRIPT]
set -euo pipefail
binary="${1:?robot-workshop binary}"
scene="${2:-Main_Menu}"
script=()
[[ -n "${3:-}" ]] && script=(--script "$(realpath "$3")")
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
cd "$root"
"$binary" --data-dir "$data" --scene "$scene" "${script[@]}" --seconds 14 >/dev/null 2>&1 &
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep 3
t0=$(ticks)
sleep 10
t1=$(ticks)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
threads=$(awk '/Threads/ {print $2}' "/proc/$pid/status")
wait "$pid" || true
hz=$(getconf CLK_TCK)
echo "$scene: $(((t1 - t0) * 100 / hz / 10))% of one core, peak RSS $((hwm / 1024)) MB, $threads threads"
