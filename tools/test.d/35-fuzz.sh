#!/usr/bin/env bash
# The readers of demos and replay traces under libFuzzer for a short while, so a
# reader that crashes on some input fails CI. tools/dev/fuzz.sh SECONDS runs it longer.
set -euo pipefail
bash "$(dirname "${BASH_SOURCE[0]}")/../dev/fuzz.sh" "${HOLLOW_FUZZ_SECONDS:-45}"
