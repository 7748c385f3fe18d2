#!/usr/bin/env bash
# Every benchmark: builds with -DHOLLOW_BENCH=ON in build-perf and prints each table.
# Not part of the tests. Installs what the playing and benchmarking groups of
# tools/setup.sh need and are missing.
#   tools/dev/bench.sh [--quick]     (--quick: 10 s of CPU and pacing, 10 virtual minutes)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing benchmarking
root="$HOLLOW_ROOT"
build="$root/build-perf"
quick=${1:-}
hollow_configure "$build" -DHOLLOW_BENCH=ON -DHOLLOW_TESTS=OFF
cmake --build "$build" -j2 --target frame_bench frame_hashes startup_floor startup_game \
  startup_phases cpu_floor pacing_bench memory_bench hollow-orchard > /dev/null
seconds=60
minutes=60
[ "$quick" = --quick ] && { seconds=10; minutes=10; }

echo "== Frame cost per screen (Google Benchmark, median of 9, interleaved; flip excluded)"
"$build/bench/frame_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  2> /dev/null | sed -n '/^screen/,$p'
echo
echo "== Frame cost per screen (callgrind instructions)"
bash "$root/tools/dev/bench_callgrind.sh" "$build" 120
echo
echo "== Start-up"
bash "$root/tools/dev/bench_startup.sh" "$build" 40
echo
echo "== CPU while playing (${seconds} s under Xvfb)"
bash "$root/tools/dev/bench_cpu.sh" "$build" "$seconds"
echo
echo "== Frame pacing (${seconds} s under Xvfb)"
bash "$root/tools/dev/bench_pacing.sh" "$build" "$seconds"
echo
echo "== Memory (${minutes} virtual minutes)"
bash "$root/tools/dev/bench_memory.sh" "$build" "$minutes"
