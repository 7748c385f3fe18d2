#!/usr/bin/env bash
# Fuzzes the readers of demos and replay traces (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, clang):  bash tools/dev/fuzz.sh [SECONDS]   (default 60)
# First every committed crasher (tests/fuzz/crashers) must now be read without a
# fault; then the fuzzer runs from the committed seeds (real demos and the
# committed traces). A finding fails the run and is left in build-fuzz/findings/:
# commit it to tests/fuzz/crashers once the reader is mended.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing fuzzing
seconds="${1:-60}"
build="${HOLLOW_FUZZ_BUILD:-$HOLLOW_ROOT/build-fuzz}"
fuzz="$HOLLOW_ROOT/tests/fuzz"
CXX=clang++ cmake -S "$HOLLOW_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHOLLOW_TESTS=OFF -DHOLLOW_FUZZ=ON -DHOLLOW_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target reader_fuzz >/dev/null
fuzzer="$build/tests/fuzz/reader_fuzz"
crashers=("$fuzz"/crashers/*)
if [ -e "${crashers[0]}" ]; then
  "$fuzzer" "${crashers[@]}" 2>"$build/crashers.log" || { cat "$build/crashers.log"; exit 1; }
  echo "fuzz: ${#crashers[@]} committed crashers read cleanly"
fi
corpus="$build/corpus"
mkdir -p "$corpus" "$build/findings"
"$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/findings/" \
  "$corpus" "$fuzz/seeds" "$HOLLOW_ROOT/tests/recordings/demos" "$HOLLOW_ROOT/tests/recordings/replays" 2>"$build/fuzz.log" || {
  tail -60 "$build/fuzz.log"
  echo "fuzz: a finding is in $build/findings/"
  exit 1
}
grep -E '^(stat::|#[0-9]+ *DONE)' "$build/fuzz.log" || tail -5 "$build/fuzz.log"
