#!/usr/bin/env bash
# Memcheck over whole lives: the committed life replay, then more lives in a row
# in the same process (default 20 in all), the heap and the live SDL surfaces
# sampled after each. Any error or definite leak fails.
#   bash tools/dev/valgrind.sh [LIVES]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing

lives="${1:-20}"
build="$HOLLOW_ROOT/build-rel-valgrind"
hollow_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLLOW_TESTS=ON
cmake --build "$build" -j "$(nproc)" --target soak_runner

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
valgrind --tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite \
  --leak-check=full --show-leak-kinds=definite --num-callers=30 \
  --suppressions="$HOLLOW_ROOT/tests/reliability/valgrind.supp" \
  "$build/tests/reliability/soak_runner" --replay "$HOLLOW_ROOT/tests/recordings/replays/life.replay" \
  --life-only --lives "$lives"
