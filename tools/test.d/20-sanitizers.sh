#!/usr/bin/env bash
# Sanitizer stage. AddressSanitizer with UndefinedBehaviorSanitizer (and leak
# checking) over the short soak, the committed replays and the frame hashes, the
# asset fault matrix and the mixer thread test; ThreadSanitizer over the mixer thread test; and
# memcheck over the committed life and four more in the same process. Any
# finding fails the stage (after every part has run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing

rel="$HOLLOW_ROOT/tests/reliability"
failed=()  # every part runs; the stage fails at the end if any did
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

configure_and_build() {  # DIR SANITIZERS TARGETS...
  local dir="$1" sanitize="$2"
  shift 2
  hollow_configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLLOW_TESTS=ON \
    -DHOLLOW_WERROR=ON -DHOLLOW_SANITIZE="$sanitize"
  cmake --build "$dir" -j "$jobs" --target "$@"
}

echo "-- AddressSanitizer + UndefinedBehaviorSanitizer"
asan="$HOLLOW_ROOT/build-rel-asan"
configure_and_build "$asan" address,undefined \
  hollow-orchard soak_tests replay_tests fault_tests mixer_thread_tests frame_hashes
summary="$asan/fault-summary.tsv"
rm -f "$summary"
(
  cd "$asan"
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
  export LSAN_OPTIONS="suppressions=$rel/lsan.supp:print_suppressions=0"
  export HOLLOW_FAULT_SUMMARY="$summary"
  ctest -j "$jobs" --output-on-failure --timeout 1500 -L 'soak|replay|fault|threads'
) || failed+=("ASan/UBSan tests")
echo "-- asset faults (file, case, result)"
[ -f "$summary" ] && sort "$summary" | awk -F'\t' '{ printf "%-44s %-9s %s\n", $1, $2, $3 }'

echo "-- ThreadSanitizer"
tsan="$HOLLOW_ROOT/build-rel-tsan"
configure_and_build "$tsan" thread mixer_thread_tests
(
  cd "$tsan"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$rel/tsan.supp"
  ctest -j 1 --output-on-failure --timeout 300 -L threads
) || failed+=("TSan mixer thread tests")

echo "-- valgrind memcheck: the committed life, then four more"
vg="$HOLLOW_ROOT/build-rel-valgrind"
configure_and_build "$vg" "" soak_runner
valgrind --tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite \
  --leak-check=full --show-leak-kinds=definite --num-callers=30 \
  --suppressions="$rel/valgrind.supp" \
  "$vg/tests/reliability/soak_runner" --replay "$HOLLOW_ROOT/tests/recordings/replays/life.replay" \
  --life-only --lives 5 || failed+=("valgrind lives")

if [ "${#failed[@]}" -ne 0 ]; then
  printf 'sanitizer stage FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "sanitizer stage: no findings"
