#!/usr/bin/env bash
# Builds the Debian package build-deb/robot-workshop_<version>_amd64.deb (PACKAGE_BUILD_DIR picks
# another directory) with Debian's own compiler and linker flags, checks it with
# desktop-file-validate, appstreamcli and lintian, and prints the package's path last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"
build="${PACKAGE_BUILD_DIR:-$root/build-deb}"
# Only what the package holds is built (no tests, no benchmarks), and it finds its files only
# where it is installed. The package's binary is stripped, so it is built without debugging
# information (a tenth of the disk and link time).
flags() { dpkg-buildflags --get "$1" | sed -e 's/\(^\| \)-g\( \|$\)/ /g'; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DRW_TREE_FALLBACK=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  "-DCMAKE_C_FLAGS=$(flags CPPFLAGS) $(flags CFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >&2
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target robot-workshop shipped-rasters manual-page \
  package-docs >&2
rm -f "$build"/robot-workshop_*.deb
(cd "$build" && cpack -G DEB >&2)
deb="$(ls "$build"/robot-workshop_*_amd64.deb)"

desktop-file-validate "$root/tools/desktop/com.tarnwick.robotworkshop.desktop" >&2
appstreamcli validate --no-net --pedantic \
  "$root/tools/desktop/com.tarnwick.robotworkshop.metainfo.xml" >&2
lintian --fail-on error,warning --info "$deb" >&2
echo "$deb"
