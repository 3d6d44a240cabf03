#!/usr/bin/env bash
# The clean build's CPU time: configures SOURCE_DIR afresh into a scratch directory, builds
# everything (product, tests, benchmarks) and prints user+system seconds, then the compile time of
# each kind of unit from ninja's log (per-unit wall time: at one job per core that is CPU time).
#   bench/measure_build.sh [SOURCE_DIR] [BUILD_TYPE] [JOBS] [-DOPTION=VALUE ...]
# e.g. bench/measure_build.sh . Release 4 -DRW_PCH=OFF   (the units' true weight)
# Run both sides of a comparison in one sitting, with the same JOBS, on an otherwise idle machine.
set -euo pipefail
source_dir="$(cd "${1:-.}" && pwd)"
type="${2:-Release}"
jobs="${3:-$(nproc)}"
shift $(($# < 3 ? $# : 3))
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
/usr/bin/time -f "%e %U %S" -o "$build/time" ninja -C "$build" -j"$jobs" >/dev/null
read -r wall user sys <"$build/time"
echo "clean $type build of $source_dir at -j$jobs: ${wall} s wall, $(awk "BEGIN {print $user + $sys}") CPU s ($user user, $sys system)"
python3 - "$build/.ninja_log" <<'PY'
import collections, sys
kinds = collections.defaultdict(lambda: [0, 0.0])
for line in open(sys.argv[1]):
    if line.startswith("#"):
        continue
    start, end, _, out, _ = line.split("\t")
    if out.endswith(".o"):
        kind = "test units" if out.startswith("tests/") else "benchmark units" if out.startswith("bench/") else "product units"
    elif out.endswith(".a"):
        kind = "archives"
    else:
        kind = "links and other steps"
    kinds[kind][0] += 1
    kinds[kind][1] += (int(end) - int(start)) / 1000
for kind, (n, s) in sorted(kinds.items()):
    print(f"  {kind:22} {n:4}  {s:8.1f} s")
PY
