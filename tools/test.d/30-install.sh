#!/usr/bin/env bash
# The game as a player gets it: the .deb built as it is shipped (hardened), a
# staged install and its metadata, lintian on the .deb, and a real start from
# the installed desktop entry under Xvfb, then removal.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/setup.sh"
hollow_setup playing testing packaging
set +e
source "$root/tools/xvfb.sh"
build="$root/build-tests-pkg"
id="org.hollow_orchard.HollowOrchard"
package="hollow-orchard"
title="HOLLOW ORCHARD"
# Debian's layout for games, as the .deb is built.
bindir="games"
datadir="share/games"

work="$(mktemp -d /tmp/hollow-install.XXXXXX)"
stage="$work/stage"
passed=0
failed=0
game_pid=""
installed_by_us=0
sudo=()

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  hollow_stop_xvfb
  if [ "$installed_by_us" = 1 ]; then "${sudo[@]}" dpkg -r "$package" >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
# check WHAT COMMAND...: one line of the summary per check.
check() {
  local what="$1"
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
  echo "install: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# Width and height from a PNG's IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
is_png_of() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] && [ "$(png_size "$1")" = "$2" ]; }

# Run quietly, showing the output only when it fails.
quiet() {
  local log="$work/last.log"
  if "$@" >"$log" 2>&1; then return 0; fi
  cat "$log"
  return 1
}

# --- build, .deb and staged install -------------------------------------------
if ! quiet bash "$root/packaging/build-deb.sh" "$build" "$work/deb"; then
  fail "build and cpack -G DEB"
  finish
fi
debs=("$work/deb/${package}"_*.deb)
deb="${debs[0]}"
if [ ! -f "$deb" ]; then
  fail "cpack -G DEB made a .deb"
  finish
fi
pass "build and cpack -G DEB"
if ! quiet env DESTDIR="$stage" cmake --install "$build"; then
  fail "cmake --install into a staging folder"
  finish
fi

s="$stage/usr"
assets="$s/$datadir/hollow-orchard/assets"
check "game binary installed" test -x "$s/libexec/hollow-orchard/hollow-orchard"
check "launcher installed and executable" test -x "$s/$bindir/hollow-orchard"
check "font and its licence installed" test -s "$assets/fonts/Commodore 64/Commodore-64-v621c.TTF" \
  -a -s "$assets/fonts/Commodore 64/OFL.txt"
check "sounds and clock hands installed" test -s "$assets/sounds/time/tick.ogg" \
  -a -s "$assets/sounds/fuzz/static.ogg" -a -s "$assets/images/time/lifehand.png"
check "every asset file installed" diff -rq -x README.md "$root/assets" "$assets"
doc="$s/share/doc/hollow-orchard"
dep5() { head -n 1 "$1" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$'; }
check "machine-readable copyright installed" dep5 "$doc/copyright"
check "changelog installed" gzip -t "$doc/changelog.gz"
changelog_version() { gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version; }
check "the package's version is the changelog's newest" \
  test "$(changelog_version)" = "$(dpkg-deb -f "$deb" Version)"
is_manual() { gzip -dc "$1" | grep '^\.TH HOLLOW-ORCHARD 6' >/dev/null; }
check "manual page installed" is_manual "$s/share/man/man6/hollow-orchard.6.gz"
check "desktop entry valid" quiet desktop-file-validate "$s/share/applications/$id.desktop"
# Debian 13's AppStream (1.0) warns that the metainfo names no homepage, and the project
# has no web address yet (packaging/README.md): that one tag is lowered there, as the
# release's lintian overrides say. Debian 12's (0.16) has no such tag and refuses to
# lower a tag it does not know.
appstream_lowered=()
[ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = trixie ] &&
  appstream_lowered=(--override=url-homepage-missing=info)
check "metainfo valid" quiet appstreamcli validate --no-net "${appstream_lowered[@]}" \
  "$s/share/metainfo/$id.metainfo.xml"
check "48x48 icon" is_png_of "$s/share/icons/hicolor/48x48/apps/$id.png" 48x48
check "128x128 icon" is_png_of "$s/share/icons/hicolor/128x128/apps/$id.png" 128x128
check "scalable icon" grep -q '<svg' "$s/share/icons/hicolor/scalable/apps/$id.svg"
no_placeholder() { ! grep -Eiq 'example\.(org|com|net)|@[A-Z_]+@' "$@"; }
check "no placeholder addresses in the desktop entry, metainfo or package homepage" no_placeholder \
  "$s/share/applications/$id.desktop" "$s/share/metainfo/$id.metainfo.xml" \
  <(dpkg-deb -f "$deb" Homepage)

# The launcher must leave alone a real folder where its link would go.
refuse_home="$work/refused player"
mkdir -p "$refuse_home/.local/state/hollow-orchard/assets"
echo mine >"$refuse_home/.local/state/hollow-orchard/assets/keep.txt"
refused() {
  ! env -u XDG_STATE_HOME HOME="$refuse_home" "$s/$bindir/hollow-orchard" 2>"$work/refused.err" &&
    grep -q "in the way" "$work/refused.err" &&
    [ ! -L "$refuse_home/.local/state/hollow-orchard/assets" ] &&
    [ "$(cat "$refuse_home/.local/state/hollow-orchard/assets/keep.txt")" = mine ]
}
check "launcher refuses to replace a player's own assets folder" refused

# --- the .deb -----------------------------------------------------------------
# Errors, warnings and informational tags, the hardening ones among them; what
# is overridden carries its reason in packaging/lintian-overrides.
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>"$work/lintian.err"
lintian_status=$?
check "lintian: no errors or warnings (exit status $lintian_status)" test "$lintian_status" -eq 0
check "lintian: no informational tags" test -z "$(grep '^I: ' "$work/lintian.txt")"
check "lintian: no hardening tags" test -z "$(grep -F ': hardening-' "$work/lintian.txt")"
[ "$lintian_status" -eq 0 ] && [ ! -s "$work/lintian.txt" ] || cat "$work/lintian.txt" "$work/lintian.err"
# Lintian has no tag for the stack protector: the binary must call its check.
# (grep reads all of readelf's output: with -q, readelf could die of SIGPIPE and
# pipefail fail the check.)
game_binary="$work/deb-files/usr/libexec/hollow-orchard/hollow-orchard"
dpkg-deb -x "$deb" "$work/deb-files"
stack_protected() { readelf --dyn-syms -W "$1" | grep ' __stack_chk_fail' >/dev/null; }
check "packaged game built with the stack protector" stack_protected "$game_binary"
full_relro() {
  readelf -lW "$1" | grep GNU_RELRO >/dev/null && readelf -d "$1" | grep 'FLAGS.*BIND_NOW' >/dev/null
}
check "packaged game linked with full RELRO and immediate binding" full_relro "$game_binary"

depends="$(dpkg-deb -f "$deb" Depends)"
needs_sdl() { [[ "$1" == *libsdl1.2* && "$1" == *libsdl-image1.2* && "$1" == *libsdl-mixer1.2* && "$1" == *libsdl-ttf2.0* ]]; }
check "package depends on SDL 1.2 and its libraries" needs_sdl "$depends"

if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
  else
    echo "SKIP: installing the .deb needs root or password-less sudo"
    finish
  fi
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
  echo "NOTE: $package was already installed; this stage replaces it and removes it at the end"
fi
if ! quiet "${sudo[@]}" dpkg -i "$deb"; then
  fail "dpkg -i"
  finish
fi
installed_by_us=1
pass "dpkg -i"

# --- a player starts it from the desktop entry ---------------------------------
desktop="/usr/share/applications/$id.desktop"
command="$(sed -n 's/^Exec=//p' "$desktop" 2>/dev/null)"
player_path="/usr/local/bin:/usr/bin:/bin:/usr/games"
launcher="$(PATH="$player_path" command -v "$command" || true)"
packaged="$(dpkg -L "$package" | grep -x "/usr/$bindir/hollow-orchard")"
check "the desktop entry's command is the installed launcher" \
  test -n "$launcher" -a "$launcher" = "$packaged"
# The version the game prints is the one it was packaged as.
prints_package_version() {
  [ "$(env -i HOME="$work/version home" PATH="$player_path" "$packaged" --version)" = \
    "hollow-orchard $(dpkg-deb -f "$deb" Version)" ]
}
check "hollow-orchard --version prints the package's version" prints_package_version

home="$work/player home"
state="$home/.local/state/hollow-orchard"
mkdir -p "$state"
# A link left by an older install somewhere else must be pointed at this one.
ln -s "/nonexistent/hollow-orchard/assets" "$state/assets"

if ! hollow_start_xvfb; then
  fail "Xvfb started"
  finish
fi

# Started from the player's home, as a desktop would: no assets/ there.
# A desktop session's environment, nothing of the caller's (no SDL driver, no
# XDG_STATE_HOME): only the display, and the dummy sound for a machine without one.
start_game() {
  (cd "$home" && exec env -i HOME="$home" PATH="$player_path" DISPLAY="$DISPLAY" \
    SDL_AUDIODRIVER=dummy "$command") >"$work/game.out" 2>&1 &
  game_pid=$!
  # Wait for the window, but not on a game that has already died.
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)"
    [ -n "$window" ] || ! kill -0 "$game_pid" 2>/dev/null && break
    sleep 0.1
  done
}

started=$SECONDS
start_game
# A virtual X server that died under the game is the machine's fault, not the game's:
# said in the log, and the start tried once more on a new one.
if [ -z "$window" ] && ! kill -0 "$HOLLOW_XVFB_PID" 2>/dev/null; then
  echo "NOTE: the X server died before the window was found; starting again on a new one"
  hollow_xvfb_report
  cat "$work/game.out"
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  hollow_stop_xvfb
  if ! hollow_start_xvfb; then
    fail "Xvfb started again"
    finish
  fi
  started=$SECONDS
  start_game
fi
check "window \"$title\" appears" test -n "$window"
if [ -n "$window" ]; then
  check "window is 768x480" test "$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')" = 768x480
  timeout 10 xdotool windowfocus --sync "$window" key Escape
fi
for _ in $(seq 150); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "game quits on Escape"
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
else
  wait "$game_pid"
  status=$?
  check "game quits on Escape with exit code 0 (exit code $status)" test "$status" -eq 0
fi
game_pid=""
echo "game ran for $((SECONDS - started)) s"

log="$state/omrel.log"
check "log written to the player's state folder" test -s "$log"
check "log ends with the game closing it" test "$(tail -n 1 "$log" 2>/dev/null)" = "LOG: Log file closing."
clean_log() { [ -s "$1" ] && ! grep -q ERROR "$1"; }
check "no errors in the log (assets found)" clean_log "$log"
check "stale assets link now points at the installed assets" \
  test "$(readlink "$state/assets")" = "/usr/$datadir/hollow-orchard/assets"
if [ "$failed" -ne 0 ]; then
  hollow_xvfb_report
  echo "--- game output"; cat "$work/game.out"
  echo "--- omrel.log"; cat "$log" 2>/dev/null
fi

# --- removal --------------------------------------------------------------------
if quiet "${sudo[@]}" dpkg -r "$package"; then
  installed_by_us=0
  check "dpkg -r removes the launcher and the assets" \
    test ! -e "/usr/$bindir/hollow-orchard" -a ! -e "/usr/$datadir/hollow-orchard"
else
  fail "dpkg -r"
fi

finish
