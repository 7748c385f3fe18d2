#!/usr/bin/env bash
# The browser build in Debian's headless Chromium: every committed replay played by
# the web build on the virtual clock equals the desktop build's outcome and pixels,
# frame by frame; the page's sleeps on late timers; the shipped page in real time
# (title, clock, touch, Escape and the offer of a new game, the log in the console); a
# site with an asset missing; the site around the game (the picture's size while
# playing, the phone's page, its Content-Security-Policy, offline, a cache per site and
# its hash check, the pack's checks); lives kept as demos
# both ways (a life played in the page holds in the desktop's --check, a desktop life
# plays in the page, links, files and the desktop's refusals, strangers' demos: a file
# of deflated zeros, a LIFE card a million frames in; a whole life lived in real time
# holds in --check too); another Emscripten named as unproven.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../web.sh"
hollow_web_setup playing testing web web-testing  # the desktop traces need the game and GoogleTest
hollow_web_node_modules
hollow_web_build -DHOLLOW_WEB_TESTS=ON >/dev/null

# The desktop's traces, from the same tool built for the desktop.
desktop="$HOLLOW_ROOT/build-tests"
traces="$HOLLOW_WEB_BUILD/traces"
hollow_configure "$desktop" -DHOLLOW_TESTS=ON
cmake --build "$desktop" -j "$(nproc)" --target frame_trace demo_tool hollow-orchard >/dev/null
mkdir -p "$traces"
for replay in "$HOLLOW_ROOT"/tests/replays/*.replay; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$desktop/tests/frame_trace" "$replay" \
    >"$traces/$(basename "$replay" .replay).txt"
done

# The desktop's demos, every frame, to play in the page through the same seams.
for demo in "$HOLLOW_ROOT"/tests/demos/*.demo; do
  (cd "$HOLLOW_ROOT" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$desktop/tests/frame_trace" --demo "$demo") \
    >"$traces/demo-$(basename "$demo" .demo).txt"
done

failed=0
# Another Emscripten than those the browser build is proven on: configured, with one
# line naming them and what to do.
warned="$(HOLLOW_WEB_BUILD="$HOLLOW_WEB_BUILD/other-emscripten" \
  hollow_web_configure -DEMSCRIPTEN_VERSION=3.1.99 2>&1 >/dev/null)" || warned="(not configured) $warned"
if [[ "$warned" == "The browser build is proven on Emscripten 3.1.6 (Debian 12) and 3.1.69 (Debian 13), not 3.1.99: "* ]]; then
  echo "PASS: another Emscripten is named as unproven ($warned)"
else
  echo "FAIL: another Emscripten is not named as unproven as it should be: $warned"
  failed=1
fi
rm -rf "$HOLLOW_WEB_BUILD/other-emscripten"

# The page's walks in real time wait on the game's pictures, and a playback on virtual
# time no longer stalls on a loaded machine; a script that fails still runs once more
# (both runs stay in the log) until CI has shown them sure for a while.
once_more_on_failure() {
  "$@" && return 0
  echo "RETRY: $(basename "$2") failed once; running it again"
  "$@"
}

# The page's sleeps keep the frames' length on timers that wake late (a virtual clock).
node "$HOLLOW_WEB_BUILD/node/sleep_test.mjs" "$HOLLOW_ROOT/web/sdl/sleep.js" || failed=1
once_more_on_failure node "$HOLLOW_WEB_BUILD/node/page_test.mjs" "$HOLLOW_WEB_BUILD/site" || failed=1
# A whole life in real time is six minutes of mostly waiting: it runs beside the rest,
# which its waits on the game's own pictures allow; its lines follow theirs.
real_life_log="$HOLLOW_WEB_BUILD/real_life_test.log"
node "$HOLLOW_WEB_BUILD/node/real_life_test.mjs" "$HOLLOW_WEB_BUILD/site" "$HOLLOW_ROOT" \
  "$desktop/src/hollow-orchard" >"$real_life_log" 2>&1 &
real_life=$!
node "$HOLLOW_WEB_BUILD/node/site_test.mjs" "$HOLLOW_WEB_BUILD/site" "$HOLLOW_ROOT" || failed=1
once_more_on_failure node "$HOLLOW_WEB_BUILD/node/lives_test.mjs" "$HOLLOW_WEB_BUILD/site" "$HOLLOW_ROOT" \
  "$desktop/src/hollow-orchard" "$HOLLOW_ROOT/tests/demos/whole-life.demo" "$traces/demo-whole-life.txt" \
  "$desktop/tests/demo_tool" || failed=1
node "$HOLLOW_WEB_BUILD/node/replay_test.mjs" "$HOLLOW_WEB_BUILD" "$traces" \
  "$HOLLOW_ROOT/tests/replays" || failed=1
wait "$real_life" || failed=1
cat "$real_life_log"
exit "$failed"
