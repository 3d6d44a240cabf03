#!/usr/bin/env bash
# Builds and runs the game: a window when a display is there, the headless demo otherwise.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build.sh"
build="${BUILD_DIR:-$root/build}"
cd "$root"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$build/app/robot-workshop" "$@"
fi
# The tour plays start-up, the main menu, the selection screen and Build's loading screen into
# the assembler.
echo "run: no display; playing the headless tour (screenshot: $build/demo.png," \
  "state: $build/demo-state.json)" >&2
exec "$build/app/robot-workshop" --headless --script docs/examples/tour.script.json --seconds 17 \
  --screenshot "$build/demo.png" --dump-state "$build/demo-state.json" "$@"
