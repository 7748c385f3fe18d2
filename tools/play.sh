#!/usr/bin/env bash
# Installs what playing needs and is missing, builds in Release and starts the game
# with the arguments given.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
hollow_setup playing
hollow_build "$HOLLOW_ROOT/build" -DHOLLOW_TESTS=OFF
# The game reads assets/ from, and writes omrel.log into, its working directory.
cd "$HOLLOW_ROOT"
exec "$HOLLOW_ROOT/build/src/hollow-orchard" "$@"
