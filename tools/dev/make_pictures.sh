#!/usr/bin/env bash
# Renders the README's pictures from the committed whole-life replay into docs/:
# a PNG per screen and a short animated GIF of play. Needs imagemagick.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing
build="$HOLLOW_ROOT/build-tests"
hollow_build "$build" -DHOLLOW_TESTS=ON >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tests/picture_tool" "$HOLLOW_ROOT/tests/recordings/replays/life.replay" "$work"
mkdir -p "$HOLLOW_ROOT/docs"
for bmp in "$work"/*.bmp; do
  convert "$bmp" -strip "$HOLLOW_ROOT/docs/$(basename "${bmp%.bmp}").png"
done
convert -delay 5 -loop 0 "$work"/frames/*.bmp -resize 50% -layers Optimize "$HOLLOW_ROOT/docs/play.gif"
ls -l "$HOLLOW_ROOT/docs"
