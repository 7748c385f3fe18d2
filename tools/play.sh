#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
hollow_install_packages "${HOLLOW_PACKAGES[@]}"
hollow_build "$HOLLOW_ROOT/build" -DHOLLOW_TESTS=OFF
# The game reads assets/ from, and writes omrel.log into, its working directory.
cd "$HOLLOW_ROOT"
exec "$HOLLOW_ROOT/build/src/hollow-orchard"
