#!/bin/bash
# CPU while playing: the real game under Xvfb (SDL_VIDEODRIVER=x11, SDL_AUDIODRIVER=dummy),
# driven into a life by xdotool presses every 0.3 s, against bench/cpu_floor (one
# full-window blit and a flip every 16 ms). CPU is utime+stime from /proc/PID/stat over
# SECONDS of play after a 10 s run-in.
#   tools/dev/bench_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build-perf}")
seconds=${2:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
hz=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/hollow-cpu-XXXXXX)
ln -s "$root/assets" "$work/assets"
source "$root/tools/xvfb.sh"
cleanup() { hollow_stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
hollow_start_xvfb
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# attempt NAME TITLE PRESS COMMAND...: CPU percent of one core over the window; fails
# when the program is gone before the window closes (SDL_Init under Xvfb now and then
# fails at start-up, and the tests see that too).
attempt() {
  local name=$1 title=$2 press=$3
  shift 3
  (cd "$work" && exec "$@") &
  local pid=$!
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "^$title\$" 2> /dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    return 1
  fi
  xdotool windowfocus --sync "$window" 2> /dev/null || true
  local presser=""
  if [ "$press" = yes ]; then
    (while kill -0 "$pid" 2> /dev/null; do
       xdotool keydown x; sleep 0.06; xdotool keyup x; sleep 0.24
     done) > /dev/null 2>&1 &
    presser=$!
  fi
  sleep 10
  local before after=""
  before=$(cpu_ticks "$pid" 2> /dev/null || true)
  sleep "$seconds"
  after=$(cpu_ticks "$pid" 2> /dev/null || true)
  [ -n "$presser" ] && { kill "$presser" 2> /dev/null || true; wait "$presser" 2> /dev/null || true; }
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  [ -n "$before" ] && [ -n "$after" ] || return 1
  awk -v n="$name" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%-8s %6.2f%% of a core (%d ticks in %d s)\n", n, 100 * t / hz / s, t, s }'
}

measure() {
  for try in 1 2 3; do
    attempt "$@" && return 0
    echo "($1: attempt $try did not run its full window; again)" >&2
  done
  return 1
}

measure floor "CPU FLOOR" no "$build/bench/cpu_floor" $((seconds + 20)) | tee "$work/floor"
measure game "HOLLOW ORCHARD" yes "$build/src/hollow-orchard" | tee "$work/game"
floor=$(awk '{ print $2 }' "$work/floor" | tr -d %)
game=$(awk '{ print $2 }' "$work/game" | tr -d %)
awk -v f="$floor" -v g="$game" 'BEGIN { printf "ratio    %.2f x floor (goal 1.5)\n", g / f }'
