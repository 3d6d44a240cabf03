#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ over a corpus seeded with the repository's own files.
#   tools/fuzz.sh                  every target for 10 s (what .ci/run does)
#   tools/fuzz.sh 3600 scene_fuzz  one target for an hour
# New inputs that reach new code are kept in build-asan/fuzz-corpus/<target>/ for the next run;
# a crash, hang or leak of memory is written to build-asan/fuzz-artifacts/ and fails the script.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ASAN_BUILD_DIR:-$root/build-asan}"
seconds="${1:-10}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(scene_fuzz script_fuzz config_fuzz animator_fuzz build_list_fuzz wav_fuzz settings_fuzz
    promo_descriptor_fuzz remote_config_fuzz ad_profile_fuzz notifications_fuzz picture_header_fuzz)
fi
"$root/tools/build-asan.sh"
source "$root/tools/sanitizer-env.sh"

# The seeds of each target: files of the kind it reads, as the repository ships and tests them.
seed_files() {
  cd "$root"
  case "$1" in
    scene_fuzz) ls assets/scenes/*.json docs/examples/*.scene.json; find tests -name '*.scene.json' ;;
    script_fuzz) ls docs/examples/*.script.json; find tests -name '*.script.json' ;;
    config_fuzz) ls config/*.json; find tests -name '*.config.json' ;;
    animator_fuzz) ls assets/anim/*.json; find tests -name '*.anim.json' ;;
    build_list_fuzz) ls assets/build.json; find tests -name 'build.json' ;;
    wav_fuzz) ls assets/sounds/*.wav; find tests -name '*.wav' ;;
    settings_fuzz) ;;
    promo_descriptor_fuzz) find assets/promo/feed -maxdepth 1 -name '*.json' ;;
    remote_config_fuzz) ls assets/promo/remote-config.json ;;
    ad_profile_fuzz) ls config/ads/*.json tests/fixtures/ads/profile.json ;;
    notifications_fuzz) ;;
    picture_header_fuzz) find assets/promo/feed/pictures -size -40k \( -name '*.png' -o -name '*.jpg' \) ;;
  esac
}

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
mkdir -p "$build/fuzz-artifacts"
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$seeds/$t" "$build/fuzz-corpus/$t"
  while IFS= read -r f; do cp "$root/$f" "$seeds/$t/$(echo "$f" | tr / _)"; done < <(seed_files "$t")
  if [[ $t == promo_descriptor_fuzz ]]; then
    # Descriptors of the shapes the feeds are sent: a list with the running app, a wrong kind.
    printf '%s' '{"Version": 7, "AppsList-Android": [{"AppTitle": "A", "IconUrl": "http://127.0.0.1/a.png", "Id": "com.a"}, {"Id": "com.tarnwick.robotworkshop"}], "AppsList-iOS": []}' >"$seeds/$t/two.json"
    printf '%s' '{"Version": 2, "AppsList-Android": {"Id": "x"}}' >"$seeds/$t/wrong-kind.json"
  fi
  if [[ $t == remote_config_fuzz ]]; then
    printf '%s' '{"updateCounter": 3, "show_banner": 1, "banner_type": 2, "admobBanner": "ca-app-pub-x", "showAds": true, "ExcludeAll": false}' >"$seeds/$t/answer.json"
  fi
  if [[ $t == notifications_fuzz ]]; then
    printf '%s' '{"nextId": 3, "pending": [{"id": 1, "title": "A day", "text": "$HOME", "delay": 86400, "smallIcon": "icon_0", "largeIcon": "icon_1", "data": "Opened from Minimized Notification", "dueUnixMs": 1800086400000}]}' >"$seeds/$t/pending.json"
  fi
  if [[ $t == settings_fuzz ]]; then
    # A store as the game leaves it after a short run.
    data="$(mktemp -d)"
    "$build/app/robot-workshop" --headless --data-dir "$data" --seconds 0.5 >/dev/null 2>&1
    cp "$data/settings.db" "$seeds/$t/settings.db"
    rm -rf "$data"
  fi
done

# The targets run side by side, one per core: each is one process on one thread.
run_target() {
  local t="$1"
  echo "fuzz: $t for ${seconds}s over $(ls "$seeds/$t" | wc -l) seeds" >&2
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/fuzz-artifacts/$t-" "$build/fuzz-corpus/$t" "$seeds/$t" \
      >"$build/fuzz-artifacts/$t.log" 2>&1; then
    tail -n 40 "$build/fuzz-artifacts/$t.log" >&2
    return 1
  fi
}
declare -A running=()
reap() {
  local pid status=0
  wait -n -p pid || status=$?
  ((status == 0)) || failed+=("${running[$pid]}")
  unset "running[$pid]"
}
for t in "${targets[@]}"; do
  while ((${#running[@]} >= $(nproc))); do reap; done
  run_target "$t" &
  running[$!]="$t"
done
while ((${#running[@]})); do reap; done
if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]} (inputs in $build/fuzz-artifacts/)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran clean" >&2
