#!/usr/bin/env bash
# The browser build in Debian's headless Chromium and Firefox ESR, every test in each:
# every committed replay played by the web build on the virtual clock equals the desktop
# build's outcome and pixels, frame by frame; the page's sleeps on late timers; the
# shipped page in real time (title, clock, touch, Escape and the offer of a new game, the
# log in the console, a life past BORN with the page's audio never running); a site with an
# asset missing; the player's sound (the keys and the control beside the picture never
# reaching the game, kept in the page's storage across a reload, a kept text not the
# game's refused); the site around the game (the
# picture's size while playing, the phone's page, its Content-Security-Policy, offline, a
# cache per site and its hash check, the pack's checks); lives
# kept as demos both ways (a life played in the page holds in the desktop's --check, a
# desktop life plays in the page, links, files and the desktop's refusals, strangers'
# demos: a file of deflated zeros, a LIFE card a million frames in; a whole life lived in
# real time holds in --check too); a life saved as a video by the page, which holds to its
# demo in the desktop's video checks, its bar at 100 before the file is offered, the page
# having its turns throughout, and in Chromium the same where the encoder refuses VP9, as
# VP8; Escape and Cancel stopping one with nothing offered, a bad life refused, no offer
# without WebCodecs; another Emscripten named as unproven.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../web.sh"
hollow_web_setup playing testing web web-testing  # the desktop traces need the game and GoogleTest
hollow_web_node_modules
hollow_web_build -DHOLLOW_WEB_TESTS=ON >/dev/null

# The desktop's traces, from the same tool built for the desktop.
desktop="$HOLLOW_ROOT/build-tests"
traces="$HOLLOW_WEB_BUILD/traces"
hollow_configure "$desktop" -DHOLLOW_TESTS=ON
cmake --build "$desktop" -j "$(nproc)" --target frame_trace demo_tool hollow-orchard video_tests video_reference \
  >/dev/null
mkdir -p "$traces"
for replay in "$HOLLOW_ROOT"/tests/recordings/replays/*.replay; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$desktop/tests/frame_trace" "$replay" \
    >"$traces/$(basename "$replay" .replay).txt"
done

# The desktop's demos, every frame, to play in the page through the same seams.
for demo in "$HOLLOW_ROOT"/tests/recordings/demos/*.demo; do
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

# Every browser test runs in each browser of web/test/browser.mjs's table (Chromium, then
# Firefox ESR): a script's runs go side by side, each into a log of its own, shown in the
# table's order once they have ended.
node_dir="$HOLLOW_WEB_BUILD/node"
mapfile -t browsers < <(node "$node_dir/browser.mjs")
[ "${#browsers[@]}" -gt 0 ] || { echo "FAIL: web/test/browser.mjs names no browser"; exit 1; }
logs="$HOLLOW_WEB_BUILD/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# in_browser BROWSER SCRIPT ARGS...: one run of the script, once: the page's walks in real
# time wait on the game's pictures and go round the clock again when a late press missed
# LIFE, and a playback on virtual time no longer stalls on a loaded machine.
in_browser() {
  local browser="$1" script="$2"
  shift 2
  node "$node_dir/$script" --browser="$browser" "$@"
}
# start_in_browsers SCRIPT ARGS...: the script's run in each browser, in the background;
# each run's pid and log go onto $running.
running=()
start_in_browsers() {
  local browser log
  for browser in "${browsers[@]}"; do
    log="$logs/${1%.mjs}-$browser.log"
    in_browser "$browser" "$@" >"$log" 2>&1 &
    running+=("$!:$log")
  done
}
# finish_runs: waits for every run on $running and shows its log.
finish_runs() {
  local entry
  for entry in "${running[@]}"; do
    wait "${entry%%:*}" || failed=1
    cat "${entry#*:}"
  done
  running=()
}

# The page's sleeps keep the frames' length on timers that wake late (a virtual clock).
node "$node_dir/sleep_test.mjs" "$HOLLOW_ROOT/web/platform/sdl/sleep.js" || failed=1
# The page's wake lock in every order a browser may answer it, in node.
node "$node_dir/wake_test.mjs" "$HOLLOW_ROOT/web/page/page_wake.js" || failed=1
# Whole lives on the real clock are minutes of mostly waiting (a life lived in real time in
# each browser; lives kept as demos, which in Firefox, with no virtual time, play their three
# lives in real time side by side; lives made into videos by the page, the whole life checked
# by the desktop's video tests, in VP9 and, in Chromium, VP8): they run beside the rest, which their waits on the game's
# own pictures allow, and their lines follow the rest's.
start_in_browsers real_life_test.mjs "$HOLLOW_WEB_BUILD/site" "$HOLLOW_ROOT" "$desktop/src/hollow-orchard"
start_in_browsers lives_test.mjs "$HOLLOW_WEB_BUILD/site" "$HOLLOW_ROOT" \
  "$desktop/src/hollow-orchard" "$HOLLOW_ROOT/tests/recordings/demos/whole-life.demo" "$traces/demo-whole-life.txt" \
  "$desktop/tests/demo_tool"
start_in_browsers video_test.mjs "$HOLLOW_WEB_BUILD/site" "$HOLLOW_ROOT" "$desktop/tests/video_tests" \
  "$HOLLOW_WEB_BUILD/videos"
beside=("${running[@]}")
running=()
start_in_browsers page_test.mjs "$HOLLOW_WEB_BUILD/site"
start_in_browsers pause_test.mjs "$HOLLOW_WEB_BUILD/site"
finish_runs
start_in_browsers sound_test.mjs "$HOLLOW_WEB_BUILD/site"
finish_runs
start_in_browsers site_test.mjs "$HOLLOW_WEB_BUILD/site" "$HOLLOW_ROOT"
finish_runs
start_in_browsers replay_test.mjs "$HOLLOW_WEB_BUILD" "$traces" "$HOLLOW_ROOT/tests/recordings/replays"
finish_runs
running=("${beside[@]}")
finish_runs
exit "$failed"
