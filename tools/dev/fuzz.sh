#!/usr/bin/env bash
# Fuzzes the readers of files from strangers (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, clang):  bash tools/dev/fuzz.sh [SECONDS]   (default 60)
# Two fuzzers: reader_fuzz, over demos and replay traces, for SECONDS; settings_fuzz,
# over the player's kept sound settings, for a tenth of them (at least 5 s: a reader of
# a few short lines has little more to find).
# First every committed crasher of each (tests/fuzz/crashers, tests/fuzz/settings-crashers)
# must now be read without a fault; then each fuzzer runs from its committed seeds (real
# demos and the committed traces; kept settings). A finding fails the run and is left in
# build-fuzz/findings/ (settings' in build-fuzz/settings-findings/): commit it to the
# fuzzer's crashers once the reader is mended.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing fuzzing
seconds="${1:-60}"
settings_seconds=$((seconds / 10 > 5 ? seconds / 10 : 5))
build="${HOLLOW_FUZZ_BUILD:-$HOLLOW_ROOT/build-fuzz}"
fuzz="$HOLLOW_ROOT/tests/fuzz"
CXX=clang++ cmake -S "$HOLLOW_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHOLLOW_TESTS=OFF -DHOLLOW_FUZZ=ON -DHOLLOW_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target reader_fuzz settings_fuzz >/dev/null

# fuzz_reader NAME SECONDS CRASHERS FINDINGS CORPUS SEED_DIR...
fuzz_reader() {
  local name="$1" time="$2" crasher_dir="$3" findings="$4" corpus="$5"
  shift 5
  local fuzzer="$build/tests/fuzz/$name"
  local crashers=("$crasher_dir"/*)
  if [ -e "${crashers[0]}" ]; then
    "$fuzzer" "${crashers[@]}" 2>"$build/$name-crashers.log" || { cat "$build/$name-crashers.log"; exit 1; }
    echo "fuzz: ${#crashers[@]} committed crashers read cleanly by $name"
  fi
  mkdir -p "$corpus" "$findings"
  "$fuzzer" -max_total_time="$time" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$@" 2>"$build/$name.log" || {
    tail -60 "$build/$name.log"
    echo "fuzz: a finding is in $findings/"
    exit 1
  }
  echo "fuzz: $name"
  grep -E '^(stat::|#[0-9]+ *DONE)' "$build/$name.log" || tail -5 "$build/$name.log"
}

fuzz_reader reader_fuzz "$seconds" "$fuzz/crashers" "$build/findings" "$build/corpus" \
  "$fuzz/seeds" "$HOLLOW_ROOT/tests/recordings/demos" "$HOLLOW_ROOT/tests/recordings/replays"
fuzz_reader settings_fuzz "$settings_seconds" "$fuzz/settings-crashers" "$build/settings-findings" \
  "$build/settings-corpus" "$fuzz/settings-seeds"
