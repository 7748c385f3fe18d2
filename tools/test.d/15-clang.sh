#!/usr/bin/env bash
# The game, its tests and its benchmarks built again by clang with warnings as errors:
# each compiler warns of what the other lets pass. Only built; the tests run on
# test.sh's GCC build (and the fuzz stage runs clang's sanitizers).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing clang
build="$HOLLOW_ROOT/build-tests-clang"
log="$(mktemp /tmp/hollow-clang.XXXXXX)"
trap 'rm -f "$log"' EXIT
if ! hollow_build "$build" -DCMAKE_CXX_COMPILER=clang++ -DHOLLOW_WERROR=ON -DHOLLOW_TESTS=ON \
    -DHOLLOW_BENCH=ON >"$log" 2>&1; then
  cat "$log"
  echo "clang: the build FAILED"
  exit 1
fi
echo "clang: the game, its tests and benchmarks built with warnings as errors ($(clang++ --version | head -n 1))"
