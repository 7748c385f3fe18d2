#!/usr/bin/env bash
# Replays every committed trace and rewrites its expected outcome. Run it when play
# changes on purpose, then review the change as a diff of tests/recordings/replays/*.expected.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing
build="$HOLLOW_ROOT/build-tests"
hollow_build "$build" -DHOLLOW_TESTS=ON >/dev/null
# A trace that does not parse would play as no input: refuse before rewriting any.
"$build/tests/replay_tool" check "$HOLLOW_ROOT"/tests/recordings/replays/*.replay
for replay in "$HOLLOW_ROOT"/tests/recordings/replays/*.replay; do
  "$build/tests/replay_tool" expect "$replay"
done
git -C "$HOLLOW_ROOT" diff --stat -- tests/recordings/replays
