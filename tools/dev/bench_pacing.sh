#!/bin/bash
# Frame pacing: the real loop with real flips under Xvfb (bench/pacing_bench), a scripted
# player in a life, SECONDS of real time; median and 99th percentile of frame intervals.
#   tools/dev/bench_pacing.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build-perf}")
seconds=${2:-60}
source "$(dirname "$0")/../xvfb.sh"
hollow_start_xvfb
trap hollow_stop_xvfb EXIT
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$build/bench/pacing_bench" "$seconds"
