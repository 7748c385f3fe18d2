#!/bin/bash
# A life to video: both committed lives made into WebMs by --video on two processors
# (taskset, which the encoder's threads follow), with each one's wall and CPU time, its
# frames and its size, against the goals (at most 60 s, at most 15 MB at 2x).
#   tools/dev/bench_video.sh [BUILD_DIR] [SCALE]
set -euo pipefail
build=$(realpath "${1:-build-perf}")
scale=${2:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/hollow-video-XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$root/assets" "$work/assets"
cd "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
printf '%-32s %8s %8s %7s %9s\n' life wall cpu frames size
for life in "$root"/tests/recordings/demos/*.demo; do
  name=$(basename "$life")
  TIMEFORMAT='%R %U %S'
  times=$( { time taskset -c 0,1 "$build/src/hollow-orchard" --video-scale "$scale" \
    --video "$life" life.webm > made.txt; } 2>&1 | tail -1)
  frames=$(sed -n 's/^life.webm: \([0-9]*\) frames.*/\1/p' made.txt)
  bytes=$(stat -c %s life.webm)
  awk -v n="$name" -v t="$times" -v f="$frames" -v b="$bytes" \
    'BEGIN { split(t, c, " "); printf "%-32s %7.1fs %7.1fs %7d %7.1fMB\n", n, c[1], c[2] + c[3], f, b / 1e6 }'
  rm -f life.webm
done
echo "goals: at most 60 s wall on two processors, at most 15 MB at 2x"
