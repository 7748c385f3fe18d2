#!/bin/bash
# Instructions per frame of each screen in its busy state, beside the floor (one and two
# full-window blits), counted by callgrind over the same frames Google Benchmark times.
#   tools/dev/bench_callgrind.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build=$(realpath "${1:-build-perf}")
frames=${2:-120}
out=$(mktemp -d /tmp/hollow-callgrind-XXXXXX)
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.%p" \
  "$build/bench/frame_bench" --callgrind-frames="$frames" > "$out/log" 2>&1 || { cat "$out/log"; exit 1; }
declare -A ir
order=()
for dump in $(ls -v "$out"/cg.*); do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
  [ -n "$name" ] || continue
  total=$(sed -n 's/^\(summary\|totals\): \([0-9]*\).*/\2/p' "$dump" | head -1)
  ir[$name]=$(( total / frames ))
  order+=("$name")
done
floor=${ir[Floor/1]}
printf '%-12s %14s %8s\n' "callgrind" "Ir/frame" "x floor"
for name in "${order[@]}"; do
  awk -v n="$name" -v v="${ir[$name]}" -v f="$floor" 'BEGIN { printf "%-12s %14d %8.2f\n", n, v, v / f }'
done
rm -rf "$out"
