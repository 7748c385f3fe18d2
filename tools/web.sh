#!/usr/bin/env bash
# The game in a browser.
#
#   bash tools/web.sh          install what is missing, build, serve on localhost
#   bash tools/web.sh build    install what is missing, build build-web/site/ and
#                              build-web/hollow-orchard-web.zip
#
# Also sourced by tools/test.d/40-web.sh, which adds the browser tests' packages.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
HOLLOW_WEB_BUILD="$HOLLOW_ROOT/build-web"
# Building: Debian's Emscripten (with its prebuilt system libraries), the Python
# its tools run on, zip for the portals' archive, and npm (below) for the page's own
# package (its video's muxer).
HOLLOW_GROUPS[web]="emscripten python3 cmake make zip"
# Testing and measuring: the browsers; npm (below) for the test driver's packages.
HOLLOW_GROUPS[web-testing]="chromium firefox-esr"

# hollow_web_setup GROUP...: the groups, and npm where no npm is on the PATH (a
# node and npm of one's own count as well as Debian's).
hollow_web_setup() {
  local packages
  packages="$(hollow_group_packages "$@")"
  case " $* " in *" web "* | *" web-testing "*) command -v npm >/dev/null || packages="$packages npm" ;; esac
  # shellcheck disable=SC2086
  hollow_install_packages $packages
}

# emcc's tools are node scripts needing Debian's node modules (acorn), and
# Python scripts for Debian's Python, whatever else is first on the PATH.
hollow_web_env() {
  local modules
  for modules in /usr/share/nodejs /usr/lib/nodejs; do
    [ -d "$modules/acorn" ] && export NODE_PATH="$modules${NODE_PATH:+:$NODE_PATH}" && break
  done
  export EMSDK_PYTHON=/usr/bin/python3
}

# hollow_web_configure [extra cmake arguments...]: the build folder configured. An
# Emscripten the build is not proven on gets web/web.cmake's one line, on standard error.
hollow_web_configure() {
  hollow_web_env
  mkdir -p "$HOLLOW_WEB_BUILD"
  local log="$HOLLOW_WEB_BUILD/configure.log"  # emcmake says what it runs: shown on failure only
  if ! emcmake cmake -S "$HOLLOW_ROOT" -B "$HOLLOW_WEB_BUILD" -DCMAKE_BUILD_TYPE=Release \
      -DHOLLOW_TESTS=OFF -DHOLLOW_WERROR=ON -DHOLLOW_WEB_TESTS=OFF "$@" >"$log" 2>&1; then
    cat "$log" >&2
    return 1
  fi
  grep -o 'The browser build is proven on Emscripten .*' "$log" >&2 || true
}

# hollow_web_npm_ci FOLDER LOCKED_DIR: LOCKED_DIR's package.json and lockfile in FOLDER,
# their packages installed as the lockfile pins them, when they are not there already.
hollow_web_npm_ci() {
  local dir="$1" locked="$2"
  mkdir -p "$dir"
  if ! cmp -s "$locked/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules" ]; then
    cp "$locked/package.json" "$locked/package-lock.json" "$dir/"
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  fi
}

# The page's own npm packages (the WebM muxer it writes videos with), as its lockfile
# pins them, in build-web/page-node, where the site's build takes them from.
hollow_web_page_modules() {
  hollow_web_npm_ci "$HOLLOW_WEB_BUILD/page-node" "$HOLLOW_ROOT/web/page"
}

# hollow_web_build [extra cmake arguments...]: the site and its zip.
hollow_web_build() {
  hollow_web_page_modules
  hollow_web_configure "$@"
  cmake --build "$HOLLOW_WEB_BUILD" -j "$(nproc)"
  local zip="$HOLLOW_WEB_BUILD/hollow-orchard-web.zip"
  rm -f "$zip"
  (cd "$HOLLOW_WEB_BUILD/site" && zip -qr -X "$zip" .)
}

# The test driver's npm packages, as the lockfile pins them, in build-web/node.
hollow_web_node_modules() {
  local dir="$HOLLOW_WEB_BUILD/node"
  hollow_web_npm_ci "$dir" "$HOLLOW_ROOT/web/test"
  # The scripts sit beside their packages, where Node's module lookup finds them, with the
  # page's CRC-32 and the canvas hash they share with the pages.
  cp "$HOLLOW_ROOT"/web/test/*.mjs "$HOLLOW_ROOT/web/test/canvas_hash.js" "$HOLLOW_ROOT/web/page/crc32.js" "$dir/"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  hollow_web_setup web
  hollow_web_build
  echo "Site: $HOLLOW_WEB_BUILD/site/"
  echo "Zip:  $HOLLOW_WEB_BUILD/hollow-orchard-web.zip"
  if [ "${1:-}" != build ]; then
    port="${HOLLOW_WEB_PORT:-8000}"
    echo "Play at http://localhost:$port/ (Ctrl+C stops the server)"
    cd "$HOLLOW_WEB_BUILD/site"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port"
  fi
fi
