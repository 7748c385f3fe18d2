#!/usr/bin/env bash
# Installs what is missing, builds the game, its tests and its benchmarks with warnings as
# errors, runs every test headless (the benchmarks are only built; tools/dev/bench.sh runs them),
# then every further stage in tools/test.d (in name order).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The same run whatever the caller's shell exported.
hollow_clean_environment
# Everything the stages in tools/test.d use too, so they find nothing missing.
hollow_setup playing testing packaging clang fuzzing fresh-machine

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
build="$HOLLOW_ROOT/build-tests"
hollow_build "$build" -DHOLLOW_WERROR=ON -DHOLLOW_TESTS=ON -DHOLLOW_BENCH=ON
(cd "$build" && ctest -j "$(nproc)" --output-on-failure --timeout 600)

for stage in "$HOLLOW_ROOT"/tools/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage")"
  bash "$stage"
done
