#!/usr/bin/env bash
# Records the committed traces anew by playing each scenario; the life scenario
# tries seeds until one life visits all six random minigames and scores in each.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing
build="$HOLLOW_ROOT/build-tests"
hollow_build "$build" -DHOLLOW_TESTS=ON >/dev/null
out="$HOLLOW_ROOT/tests/recordings/replays"
for scenario in tutorials clock-out escape; do
  "$build/tests/replay_tool" record "$scenario" "$out" 1
done
seed=1
until "$build/tests/replay_tool" record life "$out" "$seed"; do
  seed=$((seed + 1))
  [ "$seed" -le 200 ] || { echo "no seed up to 200 visits all six minigames" >&2; exit 1; }
done
