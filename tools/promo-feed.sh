#!/usr/bin/env bash
# Serves the shipped publisher feed (assets/promo/feed) on 127.0.0.1:8765, the addresses that
# config/desktop-promo.json names, so the window demo fills its promotion panels without any
# network beyond this machine:
#   tools/promo-feed.sh &      # then
#   build/app/robot-workshop --config config/desktop-promo.json
# --render writes the feed's pictures again from assets/promo/art first (needs a built tree).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${PROMO_FEED_PORT:-8765}"
if [[ "${1:-}" == "--render" ]]; then
  python3 "$root/tools/make_promo_art.py"
  "${BUILD_DIR:-$root/build}/bench/promo-art" "$root/assets/promo/art" "$root/assets/promo/feed/pictures"
fi
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/assets/promo/feed"
