#!/usr/bin/env bash
# Installs the Debian packages a job needs (only those missing), by group, and
# builds. Sourced by the tools, each asking for the groups of its job:
#   source tools/setup.sh; hollow_setup playing testing
# Run on its own it installs the groups named:  bash tools/setup.sh packaging
# With HOLLOW_SETUP_DRY_RUN=1 a script prints what it would install and stops
# there: nothing is installed, built or run.
set -euo pipefail

HOLLOW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Package groups, one per job (names that Debian 12 and 13 both have; groups may
# share packages). A script whose job needs more adds its own group before asking
# for it:
#   HOLLOW_GROUPS[web]="emscripten nodejs"; hollow_setup playing web
declare -gA HOLLOW_GROUPS=(
  # Build and run the game (tools/play.sh); --video's VP9 and Opus encoders. (The WebM
  # writer is our own: Debian 12's libwebm-dev ships the parser but not the muxer's headers.)
  [playing]="g++ make cmake pkg-config
             libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev
             zlib1g-dev libvpx-dev libopus-dev"
  # The test suite: GoogleTest; real windows under Xvfb, driven by xdotool (xwininfo
  # finds the root window to hand the focus to),
  # photographed by ImageMagick's import and managed by the tests' own window
  # manager (Xlib); valgrind in the sanitizer stage; and Google Benchmark, as the
  # tests build the benchmarks to keep them compiling; ffprobe and ffmpeg read back
  # the videos --video makes.
  [testing]="libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick libx11-dev valgrind ffmpeg"
  # tools/dev/bench.sh and the bench_*.sh it runs.
  [benchmarking]="libbenchmark-dev valgrind hyperfine xvfb xdotool python3"
  # The .deb: cpack's DEB generator runs file and dpkg-shlibdeps; dpkg-buildflags
  # gives the hardening flags; the metadata and the package are checked.
  [packaging]="dpkg-dev file lintian desktop-file-utils appstream"
  # The second compiler: test.sh builds everything with clang too (tools/test.d/15-clang.sh).
  [clang]="clang"
  # tools/dev/fuzz.sh: libFuzzer and the sanitizers' runtimes come with Debian's clang.
  [fuzzing]="clang libclang-rt-dev"
  # tools/dev/fresh_machine.sh, and the test command's last stage through it: a new
  # Debian root and the clone of the commit in it.
  [fresh-machine]="debootstrap debian-archive-keyring git"
  # tools/assets/make_assets.sh, which regenerates the committed assets: fontforge and the
  # Sixtyfour font for the font, sox and oggenc for the sounds, PIL for the hands and the site's icons. The
  # game and its tests read the committed files, so the test command never asks for it.
  [assets]="python3 python3-pil python3-fontforge fonts-sixtyfour sox libsox-fmt-all vorbis-tools"
)

# Prints the packages of the named groups, each once, in order.
hollow_group_packages() {
  local group package
  local -A seen=()
  local packages=()
  for group in "$@"; do
    if [ -z "${HOLLOW_GROUPS[$group]+set}" ]; then
      echo "setup: no package group \"$group\" (groups: ${!HOLLOW_GROUPS[*]})" >&2
      return 1
    fi
    for package in ${HOLLOW_GROUPS[$group]}; do
      [ -n "${seen[$package]+set}" ] && continue
      seen[$package]=1
      packages+=("$package")
    done
  done
  echo "${packages[*]}"
}

hollow_missing_packages() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep "install ok installed" >/dev/null; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]:-}"
}

# Installs the packages given that are missing. The package lists are updated
# once, before the first install of a run (sub-scripts inherit that).
hollow_install_packages() {
  local missing
  missing="$(hollow_missing_packages "$@")"
  if [ "${HOLLOW_SETUP_DRY_RUN:-0}" = 1 ]; then
    if [ -n "$missing" ]; then echo "would install: $missing"; else echo "nothing to install"; fi
    exit 0
  fi
  [ -z "$missing" ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing missing packages: $missing"
  if [ -z "${HOLLOW_APT_UPDATED:-}" ]; then
    "${sudo[@]}" apt-get update -qq
    export HOLLOW_APT_UPDATED=1
  fi
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends $missing
}

# hollow_setup GROUP...: installs what the groups need and is missing.
hollow_setup() {
  local packages
  packages="$(hollow_group_packages "$@")"
  # shellcheck disable=SC2086
  hollow_install_packages $packages
}

# The project's variables a person may set on purpose; every other HOLLOW_*
# variable is the tools' own business between their processes.
HOLLOW_KNOBS="HOLLOW_SETUP_DRY_RUN HOLLOW_WEB_PORT HOLLOW_CHROMIUM HOLLOW_FIREFOX"

# hollow_clean_environment: forgets what the caller's shell exported that would
# change what a run does: the project's own variables (but its knobs), SDL's and
# sdl12-compat's settings, and the X display. Tests that need a window start their
# own X server; the test command sets the drivers it wants afterwards.
hollow_clean_environment() {
  local name
  for name in $(compgen -e); do
    case "$name" in
      HOLLOW_*) case " $HOLLOW_KNOBS " in *" $name "*) ;; *) unset "$name" ;; esac ;;
      SDL_* | SDL12COMPAT_* | DISPLAY | XAUTHORITY | WAYLAND_DISPLAY) unset "$name" ;;
    esac
  done
}

# hollow_configure BUILD_DIR [extra cmake arguments...]: a Release build unless
# told otherwise, without sanitizers unless asked for, whatever an earlier
# configure of the same folder left in its cache.
hollow_configure() {
  local build_dir="$1"
  shift
  cmake -S "$HOLLOW_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DHOLLOW_SANITIZE= "$@" >/dev/null
}

# hollow_build BUILD_DIR [extra cmake arguments...]
hollow_build() {
  hollow_configure "$@"
  cmake --build "$1" -j "$(nproc)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  [ "$#" -gt 0 ] || { echo "usage: bash tools/setup.sh GROUP... (${!HOLLOW_GROUPS[*]})" >&2; exit 2; }
  hollow_setup "$@"
fi
