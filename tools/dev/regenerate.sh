#!/usr/bin/env bash
# Remakes every committed file a change of behaviour moves, then shows what moved:
#   bash tools/dev/regenerate.sh [--traces]
#     the assets (tools/assets/make_assets.sh: the hands, the face's notes and count in the
#     texts, the font, the sounds), the frame hashes' baseline, the replays' outcomes
#     (with --traces the replays themselves, played anew from their scenarios: a change of
#     the clock moves where their presses land) and the README's pictures.
#   bash tools/dev/regenerate.sh --lives [DIR]
#     records both committed lives again (tools/dev/record_life.sh, side by side: about six
#     minutes in a window on the real clock) into DIR (by default tests/recordings/demos),
#     each with its NAME.expected (what --check says of it), the hostile demos made from
#     the whole life, and the README's still from the other's video (docs/video-still.png,
#     or DIR/video-still.png).
# On an unchanged tree the first leaves `git status` clean; the second is real time, so
# never byte for byte the same.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
hollow_setup playing testing assets
dev="$HOLLOW_ROOT/tools/dev"
build="$HOLLOW_ROOT/build-tests"
demos="$HOLLOW_ROOT/tests/recordings/demos"
kLifeSeconds=345  # the title, a whole life and its ending
kStillAt=60       # seconds into the life's video, as the README takes it
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

usage() {
  echo "usage: bash tools/dev/regenerate.sh [--traces] | --lives [DIR]" >&2
  exit 2
}

moved() {
  echo "== what moved"
  git -C "$HOLLOW_ROOT" status --short
}

# Both lives at once, each in its own X server; the second hears its closing sounds end
# on the mixer's own thread (the disk audio driver writes into the recording's scratch
# folder).
record_lives() {
  local out="$1" game="$build/src/hollow-orchard" failed=0
  mkdir -p "$out/hostile"
  local logs
  logs="$(mktemp -d /tmp/hollow-lives.XXXXXX)"
  HOLLOW_GAME="$game" bash "$dev/record_life.sh" "$out/whole-life.demo" "$kLifeSeconds" \
    >"$logs/whole-life.log" 2>&1 &
  local whole=$!
  HOLLOW_GAME="$game" SDL_AUDIODRIVER=disk bash "$dev/record_life.sh" \
    "$out/life-with-closing-sounds.demo" "$kLifeSeconds" >"$logs/closing-sounds.log" 2>&1 &
  local closing=$!
  wait "$whole" || failed=1
  wait "$closing" || failed=1
  grep -h 'bytes;' "$logs"/*.log || true
  if [ "$failed" = 1 ]; then
    cat "$logs"/*.log >&2
    rm -rf "$logs"
    echo "a recording FAILED" >&2
    return 1
  fi
  rm -rf "$logs"
  local life line work
  work="$(mktemp -d /tmp/hollow-check.XXXXXX)"
  ln -s "$HOLLOW_ROOT/assets" "$work/assets"
  for life in "$out"/*.demo; do
    line="$(cd "$work" && "$game" --check "$life")" || failed=1
    echo "$line"
    case "$line" in
      "$life: "*"checkpoints held") printf '%s\n' "${line#"$life: "}" >"${life%.demo}.expected" ;;
      *) failed=1 ;;
    esac
  done
  rm -rf "$work"
  [ "$failed" = 0 ] || { echo "a life recorded again does not check" >&2; return 1; }
  "$build/tests/demo_tool" hostile "$out/whole-life.demo" "$out/hostile"
  local still="$out/video-still.png"
  [ "$out" = "$demos" ] && still="$HOLLOW_ROOT/docs/video-still.png"
  video_still "$out/life-with-closing-sounds.demo" "$still"
}

# The README's still: the life's video (--video), a frame a minute in.
video_still() {
  local work
  work="$(mktemp -d /tmp/hollow-still.XXXXXX)"
  ln -s "$HOLLOW_ROOT/assets" "$work/assets"
  (cd "$work" && "$build/src/hollow-orchard" --video "$1" life.webm >/dev/null &&
    ffmpeg -v error -y -ss "$kStillAt" -i life.webm -frames:v 1 still.png) &&
    cp "$work/still.png" "$2" || { rm -rf "$work"; echo "the video still FAILED" >&2; return 1; }
  rm -rf "$work"
}

case "${1:-}" in
  --lives)
    [ "$#" -le 2 ] || usage
    hollow_build "$build" -DHOLLOW_TESTS=ON >/dev/null
    record_lives "$(realpath -m "${2:-$demos}")"
    moved
    exit 0
    ;;
  --traces | "") [ "$#" -le 1 ] || usage ;;
  *) usage ;;
esac

echo "== assets"
bash "$HOLLOW_ROOT/tools/assets/make_assets.sh" >/dev/null
hollow_build "$build" -DHOLLOW_TESTS=ON >/dev/null
echo "== replays"
if [ "${1:-}" = --traces ]; then
  bash "$dev/record_replays.sh"
else
  bash "$dev/rewrite_replays.sh" >/dev/null
fi
echo "== frame hashes"
bash "$dev/check_frame_hashes.sh" --accept "$build/bench/frame_hashes"
echo "== pictures"
bash "$dev/make_pictures.sh" >/dev/null
moved
