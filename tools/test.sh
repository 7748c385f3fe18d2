#!/usr/bin/env bash
# Installs what is missing, builds the game, its tests and its benchmarks with warnings as
# errors, runs every test headless (the benchmarks are only built; tools/dev/bench.sh runs them),
# then every further stage in tools/test.d (in name order: the quick ones first, so a fault
# fails the run early). Each part's wall time is printed as it ends and again at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The same run whatever the caller's shell exported.
hollow_clean_environment

started=$SECONDS
times=()
part=""
part_begun=0
# timed NAME COMMAND...: runs it and notes how long it took.
timed() {
  part="$1"
  part_begun=$SECONDS
  shift
  "$@"
  times+=("$(printf '%-22s %5d s' "$part" $((SECONDS - part_begun)))")
  echo "-- $part: $((SECONDS - part_begun)) s"
  part=""
}
# The summary, also when a part fails (set -e ends the run there, in that part).
summary() {
  local status=$? line
  [ -z "$part" ] || times+=("$(printf '%-22s %5d s (failed)' "$part" $((SECONDS - part_begun)))")
  echo "== wall time per part, on $(nproc) processors"
  for line in "${times[@]}"; do echo "   $line"; done
  echo "   $(printf '%-22s %5d s' "all" $((SECONDS - started)))$([ "$status" -eq 0 ] || echo " (failed)")"
}
trap summary EXIT

build_and_test() {
  # Everything the stages in tools/test.d use too, so they find nothing missing.
  hollow_setup playing testing packaging clang fuzzing fresh-machine
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  local build="$HOLLOW_ROOT/build-tests"
  hollow_build "$build" -DHOLLOW_WERROR=ON -DHOLLOW_TESTS=ON -DHOLLOW_BENCH=ON
  (cd "$build" && ctest -j "$(nproc)" --output-on-failure --timeout 600)
}
timed "build and ctest" build_and_test

for stage in "$HOLLOW_ROOT"/tools/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage")"
  timed "$(basename "$stage" .sh)" bash "$stage"
done
