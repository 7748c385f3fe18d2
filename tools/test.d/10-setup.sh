#!/usr/bin/env bash
# What each script would install on a machine that lacks packages: play.sh only
# the playing group, never a test, benchmark or packaging tool; test.sh, its web
# stage (both browsers), dev/bench.sh and assets/make_assets.sh what their jobs run;
# every script that installs, in tools/ or dev/, assets/ or test.d/, finds setup.sh.
# The machine is pretended by a dpkg-query that knows only the packages it is given;
# apt-get and sudo only note their calls.
# The pretend machine starts from an environment of the stage's own, so nothing
# the caller exported (a run that already updated the lists, say) reaches it.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/setup.sh"
set +e
work="$(mktemp -d /tmp/hollow-setup.XXXXXX)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
check() {
  local what="$1"
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

fake="$work/bin"
mkdir -p "$fake"
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/sh
# dpkg-query -W -f='${Status}' PACKAGE, for a machine with $FAKE_INSTALLED only.
for package; do :; done
case " $FAKE_INSTALLED " in
  *" $package "*) printf 'install ok installed' ;;
  *) echo "dpkg-query: no packages found matching $package" >&2; exit 1 ;;
esac
EOF
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"$FAKE_CALLS"\n' "$tool" >"$fake/$tool"
done
chmod +x "$fake"/*
calls="$work/calls"
mkdir -p "$work/home"

# on_bare_machine INSTALLED COMMAND...: COMMAND where only INSTALLED is installed,
# in a fresh environment.
on_bare_machine() {
  local installed="$1"
  shift
  env -i HOME="$work/home" PATH="$fake:/usr/sbin:/usr/bin:/sbin:/bin" LANG=C.UTF-8 \
    FAKE_INSTALLED="$installed" FAKE_CALLS="$calls" "$@"
}

# would_install INSTALLED SCRIPT: the packages SCRIPT's dry run names, one a line.
would_install() {
  on_bare_machine "$1" env HOLLOW_SETUP_DRY_RUN=1 \
    bash "$root/tools/$2" </dev/null 2>"$work/err" >"$work/out"
  local status=$?
  [ "$status" -eq 0 ] || { echo "$2 dry run exited $status"; cat "$work/err"; }
  sed -n 's/^would install: //p' "$work/out" | tr ' ' '\n' | sed '/^$/d' | sort -u
}
words() { tr ' ' '\n' | sed '/^$/d' | sort -u; }
group() { hollow_group_packages "$@" | words; }

playing="$(group playing)"
# Everything of the other groups that playing does not need itself.
tools_only="$(comm -23 <(group testing benchmarking packaging clang fuzzing fresh-machine assets) <(echo "$playing"))"
bare=""
with_playing="$(echo $playing)"

: >"$calls"
play_bare="$(would_install "$bare" play.sh)"
check "play.sh on a bare machine would install the playing group" test "$play_bare" = "$playing"
check "play.sh would install no test, benchmark or packaging package" \
  test -z "$(comm -12 <(echo "$play_bare") <(echo "$tools_only"))"
check "play.sh with the playing group there would install nothing" \
  test -z "$(would_install "$with_playing" play.sh)" -a "$(cat "$work/out")" = "nothing to install"

# SCRIPT, packages its dry run must name on a machine with only the playing group.
while read -r script needs; do
  wanted="$(would_install "$with_playing" "$script")"
  check "$script would install $needs" test -z "$(comm -23 <(echo "$needs" | words) <(echo "$wanted"))"
  check "$script would install nothing already there" \
    test -z "$(comm -12 <(echo "$wanted") <(echo "$playing"))"
done <<'EOF'
test.sh libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick valgrind ffmpeg dpkg-dev file lintian desktop-file-utils appstream clang libclang-rt-dev debootstrap debian-archive-keyring git
dev/bench.sh libbenchmark-dev valgrind hyperfine xvfb xdotool python3
test.d/40-web.sh emscripten chromium firefox-esr
assets/make_assets.sh python3 python3-pil python3-fontforge fonts-sixtyfour sox libsox-fmt-all vorbis-tools
EOF
# The assets' tools are only for regenerating them: the test command leaves them out.
assets_only="$(comm -23 <(group assets) <(group playing testing packaging clang fuzzing fresh-machine))"
check "test.sh would install none of the assets' tools" \
  test -z "$(comm -12 <(would_install "$with_playing" test.sh) <(echo "$assets_only"))"
check "a dry run neither updates nor installs" test ! -s "$calls"

# Every script that installs what it needs, wherever under tools/ it sits, finds
# setup.sh from its own place: its dry run says what it would install and exits 0.
installers="$(cd "$root/tools" &&
  grep -lE '^\s*hollow_(web_)?setup [a-z]' -- *.sh dev/*.sh assets/*.sh test.d/*.sh)"
check "the scripts that install what they need are found" test -n "$installers"
for script in $installers; do
  on_bare_machine "$with_playing" env HOLLOW_SETUP_DRY_RUN=1 bash "$root/tools/$script" \
    </dev/null >"$work/out" 2>"$work/err"
  check "$script's dry run finds setup.sh and stops" \
    grep -qE '^(would install: |nothing to install$)' "$work/out"
done

# For real (with the fake apt-get): the lists updated once, before the install.
: >"$calls"
on_bare_machine "$with_playing" bash "$root/tools/setup.sh" benchmarking testing \
  >/dev/null 2>&1 </dev/null
made="$(sed 's/^sudo //' "$calls")"
check "apt-get update runs once, then one install" \
  test "$(echo "$made" | cut -d' ' -f1-2 | tr '\n' ' ')" = "apt-get update apt-get install "
check "the install names each missing package once, hyperfine among them" \
  test "$(echo "$made" | sed -n 's/^apt-get install .*--no-install-recommends //p' | words)" = \
  "$(group benchmarking testing)"
check "an unknown group is refused" \
  test "$(bash "$root/tools/setup.sh" no-such-group >/dev/null 2>&1; echo $?)" -ne 0

# What a caller may have exported: a run that already updated the lists, a dry
# run, a test child's mark, SDL's drivers and a display. The stage must not
# depend on any of it, and the test command must forget it.
leaks=(HOLLOW_APT_UPDATED=1 HOLLOW_SETUP_DRY_RUN=1 HOLLOW_TEST_CHILD=1 HOLLOW_SOAK_MINUTES=600
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa SDL12COMPAT_SCALE_METHOD=linear DISPLAY=:0)
if [ -z "${HOLLOW_SETUP_STAGE_INNER:-}" ]; then
  if env "${leaks[@]}" HOLLOW_SETUP_STAGE_INNER=1 bash "${BASH_SOURCE[0]}" >"$work/inner" 2>&1; then
    pass "the stage passes with the caller's variables exported"
  else
    fail "the stage passes with the caller's variables exported"
    sed 's/^/  | /' "$work/inner"
  fi
  left="$(env "${leaks[@]}" HOLLOW_WEB_PORT=8123 bash -c \
    'source "$1/tools/setup.sh"; hollow_clean_environment; env' _ "$root" |
    grep -E '^(HOLLOW_|SDL|DISPLAY=)' | sort | tr '\n' ' ')"
  check "the test command forgets them, but a person's knobs" \
    test "$left" = "HOLLOW_SETUP_DRY_RUN=1 HOLLOW_WEB_PORT=8123 "
fi

echo "setup: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
