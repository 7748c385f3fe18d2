#!/usr/bin/env bash
# The other Debian release the project keeps to, in brief: a fresh minbase root of it
# (Debian 13 on a Debian 12 machine, 12 on a 13, by tools/dev/fresh_machine.sh), the
# playing and testing groups installed there, everything built with warnings as errors
# by its GCC, then the quick tests (the asset checks, the replays, the lives) and the
# frame hashes. The whole test command there is `bash tools/dev/fresh_machine.sh RELEASE`.
# Like fresh_machine.sh it tries the committed HEAD, and needs root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"

case "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" in
  bookworm) other=trixie ;;
  trixie) other=bookworm ;;
  *) echo "SKIP: this machine is neither Debian 12 nor 13"; exit 0 ;;
esac
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
  echo "SKIP: making a root needs root or password-less sudo"
  exit 0
fi
if [ -n "$(git -C "$HOLLOW_ROOT" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "NOTE: uncommitted changes are not tried on $other: only the committed HEAD is"
fi

inside='source tools/setup.sh && hollow_setup playing testing >/dev/null &&
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy &&
  hollow_build build-tests -DHOLLOW_WERROR=ON -DHOLLOW_TESTS=ON -DHOLLOW_BENCH=ON >build.log 2>&1 ||
  { cat build.log; echo "the build with warnings as errors FAILED"; exit 1; }
  echo "built with warnings as errors: $(g++ --version | head -n 1)"
  (cd build-tests && ctest -j "$(nproc)" --output-on-failure --timeout 600 -LE "fault|soak|window") &&
  bash tools/dev/check_frame_hashes.sh && echo "frame hashes: the same"'
bash "$HOLLOW_ROOT/tools/dev/fresh_machine.sh" "$other" "$inside"
