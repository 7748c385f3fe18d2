#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (only those missing),
# then configures and builds. Sourced by play.sh and test.sh.
set -euo pipefail

HOLLOW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

HOLLOW_PACKAGES=(
  g++ make cmake pkg-config
  libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick
  valgrind
  desktop-file-utils appstream dpkg-dev
)

hollow_missing_packages() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]:-}"
}

hollow_install_packages() {
  local missing
  missing="$(hollow_missing_packages "$@")"
  [ -z "$missing" ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing missing packages: $missing"
  # shellcheck disable=SC2086
  "${sudo[@]}" apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends $missing
}

# hollow_build BUILD_DIR [extra cmake arguments...]
hollow_build() {
  local build_dir="$1"
  shift
  cmake -S "$HOLLOW_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}
