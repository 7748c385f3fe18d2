#!/usr/bin/env bash
# Plays one whole life for real in a window under Xvfb, with key presses sent by
# xdotool as a player would, on the real clock, and records it:
#   bash tools/dev/record_life.sh OUT.demo [SECONDS]   (default 330: the title, a life, its end)
# Then prints the demo's size as a file and as base64url text (the link's form).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/setup.sh"
hollow_setup playing testing
source "$root/tools/xvfb.sh"
out="$(realpath -m "$1")"
seconds="${2:-330}"
game="${HOLLOW_GAME:-$root/build/src/hollow-orchard}"
[ -x "$game" ] || cmake --build "$root/build" -j2 --target hollow-orchard >/dev/null
work="$(mktemp -d /tmp/hollow-life.XXXXXX)"
ln -s "$root/assets" "$work/assets"
trap 'kill "$pid" 2>/dev/null || true; hollow_stop_xvfb; rm -rf "$work"' EXIT
hollow_start_xvfb
(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" exec "$game" --record "$out") &
pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^HOLLOW ORCHARD$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no game window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
# Quick taps through the title card and on LIFE while the clock's hand is still on it,
# and a burst through the birth (faster than its contractions fade); then presses and
# holds of a player's lengths, from a fixed seed so runs are alike, with bursts now and then.
tap() { xdotool key --delay 40 x x x x x x x x; sleep 0.1; }
RANDOM=17
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ] && kill -0 "$pid" 2>/dev/null; do
  if [ $((SECONDS % 40)) -lt 12 ]; then
    tap
  else
    xdotool keydown x
    sleep "0.$((RANDOM % 5 + 1))"
    xdotool keyup x
    sleep "0.$((RANDOM % 9 + 1))"
  fi
done
xdotool key Escape
wait "$pid" || true
bytes="$(stat -c %s "$out")"
chars="$(basenc --base64url -w0 "$out" | tr -d '=' | wc -c)"
echo "$out: $bytes bytes; $chars characters of base64url"
