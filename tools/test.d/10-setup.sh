#!/usr/bin/env bash
# What each script would install on a machine that lacks packages: play.sh only
# the playing group, never a test, benchmark or packaging tool; test.sh and
# bench.sh what their jobs run. The machine is pretended by a dpkg-query that
# knows only the packages it is given; apt-get and sudo only note their calls.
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
export FAKE_CALLS="$work/calls"

# would_install INSTALLED SCRIPT: the packages SCRIPT's dry run names, one a line.
would_install() {
  FAKE_INSTALLED="$1" HOLLOW_SETUP_DRY_RUN=1 PATH="$fake:$PATH" \
    bash "$root/tools/$2" </dev/null 2>"$work/err" >"$work/out"
  local status=$?
  [ "$status" -eq 0 ] || { echo "$2 dry run exited $status"; cat "$work/err"; }
  sed -n 's/^would install: //p' "$work/out" | tr ' ' '\n' | sed '/^$/d' | sort -u
}
words() { tr ' ' '\n' | sed '/^$/d' | sort -u; }
group() { hollow_group_packages "$@" | words; }

playing="$(group playing)"
# Everything of the other groups that playing does not need itself.
tools_only="$(comm -23 <(group testing benchmarking packaging fuzzing) <(echo "$playing"))"
bare=""
with_playing="$(echo $playing)"

: >"$FAKE_CALLS"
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
test.sh libgtest-dev libbenchmark-dev xvfb xdotool imagemagick valgrind dpkg-dev file lintian desktop-file-utils appstream clang libclang-rt-14-dev
bench.sh libbenchmark-dev valgrind hyperfine xvfb xdotool python3
EOF
check "a dry run neither updates nor installs" test ! -s "$FAKE_CALLS"

# For real (with the fake apt-get): the lists updated once, before the install.
: >"$FAKE_CALLS"
FAKE_INSTALLED="$with_playing" PATH="$fake:$PATH" bash "$root/tools/setup.sh" benchmarking testing \
  >/dev/null 2>&1 </dev/null
calls="$(sed 's/^sudo //' "$FAKE_CALLS")"
check "apt-get update runs once, then one install" \
  test "$(echo "$calls" | cut -d' ' -f1-2 | tr '\n' ' ')" = "apt-get update apt-get install "
check "the install names each missing package once, hyperfine among them" \
  test "$(echo "$calls" | sed -n 's/^apt-get install .*--no-install-recommends //p' | words)" = \
  "$(group benchmarking testing)"
check "an unknown group is refused" \
  test "$(bash "$root/tools/setup.sh" no-such-group >/dev/null 2>&1; echo $?)" -ne 0

echo "setup: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
