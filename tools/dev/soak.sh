#!/usr/bin/env bash
# The long soak: random play on the virtual clock for many hours (default 10),
# every invariant after every frame, memory checked after every life.
#   bash tools/dev/soak.sh [HOURS] [SEED]        e.g. bash tools/dev/soak.sh 10 12345
# A failure prints its seed and virtual time; the same seed fails the same way.
# HOLLOW_SOAK_SANITIZE=address,undefined runs it in the ASan/UBSan build instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing

hours="${1:-10}"
seed="${2:-${HOLLOW_SOAK_SEED:-$(date +%s)}}"
sanitize="${HOLLOW_SOAK_SANITIZE:-}"
if [ -n "$sanitize" ]; then
  build="$HOLLOW_ROOT/build-rel-asan"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLLOW_SANITIZE="$sanitize")
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
  export LSAN_OPTIONS="suppressions=$HOLLOW_ROOT/tests/reliability/lsan.supp:print_suppressions=0"
else
  build="$HOLLOW_ROOT/build-rel-soak"
  flags=(-DCMAKE_BUILD_TYPE=Release)
fi
hollow_configure "$build" "${flags[@]}" -DHOLLOW_TESTS=ON
cmake --build "$build" -j "$(nproc)" --target soak_runner

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "soak: $hours virtual hours, seed $seed"
start=$(date +%s)
"$build/tests/reliability/soak_runner" --seed "$seed" --hours "$hours" \
  --trace "${HOLLOW_SOAK_TRACE:-/tmp/hollow-soak-$seed.replay}"
echo "wall time: $(( $(date +%s) - start )) s"
