#!/bin/bash
# Frame pacing: the real loop with real flips under Xvfb (bench/pacing_bench), a scripted
# player in a life, SECONDS of real time; median and 99th percentile of frame intervals.
#   tools/bench_pacing.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build-perf}")
seconds=${2:-60}
work=$(mktemp -d /tmp/hollow-pacing-XXXXXX)
exec 3> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2> /dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
DISPLAY=":$(head -1 "$work/displayfd")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$build/bench/pacing_bench" "$seconds"
