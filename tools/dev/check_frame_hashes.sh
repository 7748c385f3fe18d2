#!/usr/bin/env bash
# Same pictures, same sounds: runs the frame-hash tool and compares its output with
# the committed tests/frame_hashes.expected, showing any difference. A change that
# means to alter what is shown or heard rewrites the file with `--accept`.
#   bash tools/dev/check_frame_hashes.sh [--accept] [build-dir/bench/frame_hashes]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
accept=0
if [ "${1:-}" = "--accept" ]; then
  accept=1
  shift
fi
tool="${1:-$root/build-tests/bench/frame_hashes}"
expected="$root/tests/frame_hashes.expected"
[ -x "$tool" ] || { echo "no frame-hash tool at $tool (build with -DHOLLOW_TESTS=ON)" >&2; exit 2; }
actual="$(mktemp)"
trap 'rm -f "$actual"' EXIT
"$tool" >"$actual"
if [ "$accept" = 1 ]; then
  cp "$actual" "$expected"
  echo "wrote $expected"
  exit 0
fi
diff -u --label expected --label actual "$expected" "$actual"
