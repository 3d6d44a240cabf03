#!/usr/bin/env bash
# Renders every SVG of the art kit into one labelled contact sheet, to eyeball the kit after a change.
# Usage: tools/make_contact_sheet.sh [out.png] [glob]   (default /tmp/art_sheet.png, all of assets/art)
# Needs rsvg-convert (librsvg2-bin) and montage (imagemagick); nothing here is used by the build.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/art_sheet.png}"
pattern="${2:-*}"
tile="${TILE:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for cmd in rsvg-convert montage; do
  command -v "$cmd" >/dev/null || { echo "make_contact_sheet: $cmd not found" >&2; exit 1; }
done

shopt -s nullglob
# the pattern is a glob on purpose, so it stays unquoted
# shellcheck disable=SC2206
files=("$root"/assets/art/$pattern.svg)
((${#files[@]})) || { echo "make_contact_sheet: no SVG matches '$pattern'" >&2; exit 1; }

for f in "${files[@]}"; do
  name="$(basename "$f" .svg)"
  # Fit the larger side to the tile so tall and wide pictures stay readable.
  rsvg-convert -w "$tile" -h "$tile" --keep-aspect-ratio -o "$work/$name.png" "$f"
done

montage "$work"/*.png -background '#B9C4D4' -fill '#1E1E2E' -pointsize 11 -label '%t' \
  -tile "${COLUMNS_PER_ROW:-8}x" -geometry "${tile}x${tile}+6+6" "$out"
echo "$out (${#files[@]} pictures)"
