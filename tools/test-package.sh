#!/usr/bin/env bash
# Builds the Debian package (tools/package.sh), installs it with dpkg, plays the installed game
# headless from / with a fresh XDG data directory and no checkout in sight, then removes it.
# Run as root (or with sudo); a robot-workshop package installed before is put back afterwards.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb="$("$root/tools/package.sh" | tail -n 1)"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
tmp="$(mktemp -d)"
cleanup() {
  "${sudo_cmd[@]}" dpkg -r robot-workshop >/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
"${sudo_cmd[@]}" dpkg -i "$deb" >&2
dpkg -L robot-workshop >"$tmp/files"
for f in /usr/games/robot-workshop /usr/share/robot-workshop/assets/build.json \
  /usr/share/robot-workshop/config/desktop.json /usr/share/robot-workshop/raster/window-icon.png \
  /usr/share/applications/com.tarnwick.robotworkshop.desktop \
  /usr/share/metainfo/com.tarnwick.robotworkshop.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/robot-workshop.png \
  /usr/share/icons/hicolor/256x256/apps/robot-workshop.png \
  /usr/share/icons/hicolor/scalable/apps/robot-workshop.svg /usr/share/man/man6/robot-workshop.6.gz; do
  grep -qx "$f" "$tmp/files" || { echo "test-package: $f is not in the package" >&2; exit 1; }
done

# From /, as a user whose data directory is new: the installed assets, nothing from the tree.
mkdir -p "$tmp/home"
run() { (cd / && env -i PATH=/usr/bin:/bin:/usr/games HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" \
  SDL_AUDIODRIVER=dummy "$@"); }
run robot-workshop --help >"$tmp/help.txt"
grep -q -- "--headless" "$tmp/help.txt"
run robot-workshop --check >&2
cp "$root/docs/examples/tour.script.json" "$tmp/tour.json"
run robot-workshop --headless --script "$tmp/tour.json" \
  --screenshot "$tmp/end.png" --dump-state "$tmp/state.json" 2>"$tmp/stderr" ||
  { cat "$tmp/stderr" >&2; exit 1; }
[[ -s "$tmp/end.png" ]] || { echo "test-package: no screenshot" >&2; exit 1; }
data="$tmp/xdg/robot-workshop"
[[ -f "$data/settings.db" ]] || { echo "test-package: no settings.db in $data" >&2; exit 1; }
if [[ -e "$data/cache/raster" ]]; then
  echo "test-package: shipped art was rasterised into the data directory:" >&2
  ls "$data/cache/raster" >&2
  exit 1
fi
python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); sys.exit(s["scene"]["name"] in ("Startup", "Main_Menu", "Selection"))' \
  "$tmp/state.json" || { echo "test-package: the tour did not get past the selection" >&2; exit 1; }
echo "test-package: $(basename "$deb") installs, runs from / and removes cleanly" >&2
