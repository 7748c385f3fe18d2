#!/usr/bin/env bash
# Builds the .deb: a Release build in Debian's layout for games, compiled and
# linked with Debian's hardening flags as dpkg-buildflags gives them with every
# hardening feature on (bindnow is off by default): fortified functions, stack
# protector, full RELRO with immediate binding, PIE. Release's own -O3 comes
# after dpkg-buildflags' -O2 and wins, so the package runs the benchmarked code.
#   bash packaging/build-deb.sh [BUILD_DIR] [OUT_DIR]     (default build-deb, and the same)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-deb}"
out="${2:-$build}"

flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
# Given on every run, not through the environment: CMake reads CXXFLAGS and
# LDFLAGS only when it first configures a build folder.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHOLLOW_TESTS=OFF -DHOLLOW_SANITIZE= \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB -B "$out")
