#!/bin/bash
# Memory: an hour of virtual play, lives back to back (bench/memory_bench): peak and
# per-life resident memory, and the disposal queue's longest length.
#   tools/dev/bench_memory.sh [BUILD_DIR] [VIRTUAL_MINUTES]
set -euo pipefail
build=$(realpath "${1:-build-perf}")
"$build/bench/memory_bench" "${2:-60}"
