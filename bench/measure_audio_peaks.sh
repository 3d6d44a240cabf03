#!/usr/bin/env bash
# Peak levels of what the game sends to the sound card: plays a scene through the real mixer
# (SDL's disk audio driver writes the device's stream to a file, at the pace of a sound card)
# under a window on SDL's offscreen video driver, then reads the file: peak, samples at or beyond
# full scale, samples above -1 dBFS. The device format is read from the log line the game prints.
#   bench/measure_audio_peaks.sh BINARY SCENE SCRIPT SECONDS [RAW_OUT]
set -euo pipefail
binary="${1:?robot-workshop binary}"
scene="${2:?scene name}"
script="${3:?script file}"
seconds="${4:?seconds}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
raw="${5:-$data/out.raw}"
cd "$root"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
  "$binary" --data-dir "$data" --scene "$scene" --script "$script" --seconds "$seconds" \
  --seed 1 --dump-state "$data/state.json" >/dev/null 2>&1
python3 - "$raw" "$data/state.json" <<'PY'
import array, json, math, sys
raw, state = sys.argv[1], json.load(open(sys.argv[2]))
fmt = next((l for l in state["log"] if "audio: device" in l), "")
data = open(raw, "rb").read()
if "f32" in fmt:
    a = array.array("f", data[: len(data) // 4 * 4])
    full = 1.0
else:  # the 16-bit device of older builds
    a = array.array("h", data[: len(data) // 2 * 2])
    full = 32767.0
n = len(a)
peak = max((abs(x) for x in a), default=0) / full
at_full = sum(1 for x in a if abs(x) >= full)
over = sum(1 for x in a if abs(x) / full > 0.891)
db = 20 * math.log10(peak) if peak > 0 else float("-inf")
print(f"{fmt or 'audio: device s16 (no format line)'}")
print(f"{n} samples ({n / 2 / 44100:.1f} s stereo): peak {peak:.4f} ({db:.2f} dBFS), "
      f"{at_full} at full scale, {over} above -1 dBFS")
PY
