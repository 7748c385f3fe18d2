#!/bin/bash
# Memory of a demo's check: peak resident size of `hollow-orchard --check` on the
# committed whole life and on the heaviest demos the limits allow (tests/recordings/demos/hostile,
# made by demo_tool: that life carrying 16 MiB of readings, or of inputs, that it never
# reaches).
#   tools/dev/bench_demo_memory.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="$(realpath "${1:-$root/build}")/src/hollow-orchard"
work="$(mktemp -d /tmp/hollow-demo-memory.XXXXXX)"
trap 'rm -rf "$work"' EXIT
ln -s "$root/assets" "$work/assets"
life_kb=
for demo in "$root/tests/recordings/demos/whole-life.demo" "$root/tests/recordings/demos/hostile/most-readings.demo" \
  "$root/tests/recordings/demos/hostile/most-inputs.demo"; do
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f '%M' \
    "$game" --check "$demo" >/dev/null 2>"$work/time.txt") || true
  kb=$(tail -1 "$work/time.txt")
  life_kb=${life_kb:-$kb}
  awk -v name="$(basename "$demo")" -v kb="$kb" -v life="$life_kb" \
    'BEGIN { printf "%-16s %6.1f MB peak, %.2f times the whole life\n", name, kb / 1000, kb / life }'
done
