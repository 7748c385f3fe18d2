#!/usr/bin/env bash
# Proves the README's promise on a machine where nothing was installed by hand:
# makes a new Debian root (debootstrap minbase, from the mirror this machine's own
# apt sources name), clones the current commit into it, and runs COMMAND there as
# root with a clean environment.
#
#   bash tools/dev/fresh_machine.sh [--keep] [--cpus LIST] [--release-only] [RELEASE] [COMMAND]
#
# RELEASE is bookworm (Debian 12) or trixie (Debian 13), by default this machine's
# own; COMMAND is by default CI=true bash .ci/run. A first word that is not a
# release is the command. The same archive serves every release: a release this
# machine's sources do not name comes from the mirror they name for its own
# (and its security updates from the one for its own security suite). Bookworm's
# debootstrap and debian-archive-keyring make a trixie root as well.
#
# --cpus LIST pins the command to those processors (taskset's list, e.g. 0,1), so the
# run sees the machine CI may be: nproc and every build's -j count only them.
# --release-only leaves the root with the release's own archive alone, no -updates
# and no -security suite, as a point release installed without updates has it (its
# browsers are then the release's own, older ones).
#
# Prints where its log is and exits with COMMAND's status. The mounts it makes are
# taken down whatever happens; the root is removed afterwards (unless --keep), but
# only once nothing is mounted under it, and never across a file system boundary.
# Only committed work is tried: uncommitted changes are not in the clone.
set -euo pipefail
# A dry run only says what it would install, which needs no root.
if [ "$(id -u)" -ne 0 ] && [ "${HOLLOW_SETUP_DRY_RUN:-0}" != 1 ]; then
  exec sudo -- bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"

# The releases a root can be made of; each names its security suite RELEASE-security.
releases="bookworm trixie"
usage() {
  echo "usage: bash tools/dev/fresh_machine.sh [--keep] [--cpus LIST] [--release-only]" \
    "[$(echo "$releases" | tr ' ' '|')] [COMMAND]" >&2
  exit 2
}
is_release() { case " $releases " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
host_release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"

keep=0
cpus=""
release_only=0
while [ "$#" -gt 0 ]; do
  case "$1" in
    --keep) keep=1 ;;
    --cpus)
      [ "$#" -ge 2 ] || usage
      cpus="$2"
      shift
      ;;
    --release-only) release_only=1 ;;
    *) break ;;
  esac
  shift
done
suite="$host_release"
if [ "$#" -gt 0 ] && is_release "$1"; then
  suite="$1"
  shift
fi
[ "$#" -le 1 ] || usage
command="${1:-CI=true bash .ci/run}"
is_release "$suite" || {
  echo "fresh_machine: this machine is Debian \"$host_release\"; name a release to make" >&2
  usage
}
# What the clean environment inside holds, and nothing else.
inside_path="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
inside_repo="/root/hollow-orchard"
hollow_setup fresh-machine
pinned=()
if [ -n "$cpus" ]; then
  taskset -c "$cpus" true 2>/dev/null || {
    echo "fresh_machine: --cpus $cpus names no processor this machine has" >&2
    exit 2
  }
  pinned=(taskset -c "$cpus")
fi

# The first mirror that this machine's apt sources name for SUITE, in either
# format (one-line .list or deb822 .sources); nothing of it is kept here.
host_mirror() {
  local suite="$1" file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '$1 == "deb" { for (i = 2; i < NF; i++) if ($i !~ /^\[/ && $i ~ /:\/\//) {
      if ($(i + 1) == suite) { print $i; exit } } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" } {
      uris = ""; suites = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
        if ($i ~ /^Suites:/) { suites = " " $i " "; sub(/^ Suites:/, "", suites) }
      }
      if (index(suites, " " suite " ") && uris != "") { split(uris, u, " "); print u[1]; exit }
    }' "$file"
  done
}
# A suite the sources do not name: the archive of the machine's own.
suite_mirror() {  # SUITE HOST-SUITE
  local uri
  uri="$(host_mirror "$1")"
  [ -n "$uri" ] || uri="$(host_mirror "$2")"
  echo "${uri%%$'\n'*}"
}
mirror="$(suite_mirror "$suite" "$host_release")"
security="$(suite_mirror "$suite-security" "$host_release-security")"
if [ -z "$mirror" ]; then
  echo "fresh_machine: this machine's apt sources name no Debian mirror for $suite or $host_release" >&2
  exit 2
fi

stamp="$(date +%Y%m%d-%H%M%S)"
base="${TMPDIR:-/var/tmp}"
root="$(mktemp -d "$base/hollow-fresh-$suite-$stamp.XXXXXX")"
# It becomes the machine's /, which every user reads (apt's _apt, man-db's man).
chmod 755 "$root"
log="$base/hollow-fresh-$suite-$stamp.log"
: >"$log"
echo "fresh_machine: root $root"
echo "fresh_machine: log  $log"

mounted=()  # innermost last
mounted_under_root() { awk -v root="$root" '$2 == root || index($2, root "/") == 1' /proc/mounts; }

cleanup() {
  local status=$? pid index
  # Whatever the command left running inside holds its mounts open.
  for pid in /proc/[0-9]*; do
    [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
  done
  for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
    umount "${mounted[index]}" 2>/dev/null || umount -l "${mounted[index]}" 2>/dev/null || true
  done
  if [ -n "$(mounted_under_root)" ]; then
    echo "fresh_machine: still mounted under $root, left in place:" >&2
    mounted_under_root >&2
  elif [ "$keep" = 1 ]; then
    echo "fresh_machine: root kept at $root"
  else
    rm -rf --one-file-system "$root"
  fi
  echo "fresh_machine: log  $log"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mount_inside() {  # TARGET MOUNT-ARGUMENTS...
  local target="$root/$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

started=$SECONDS
echo "fresh_machine: debootstrap --variant=minbase $suite from $mirror" | tee -a "$log"
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >>"$log" 2>&1; then
  echo "fresh_machine: debootstrap failed (see the log)" >&2
  exit 1
fi
{
  echo "deb $mirror $suite main"
  if [ "$release_only" = 0 ]; then
    echo "deb $mirror $suite-updates main"
    [ -z "$security" ] || echo "deb $security $suite-security main"
  fi
} >"$root/etc/apt/sources.list"
# The machine's network, as any new machine here would have it: its resolver, and
# the certificate authorities its administrator added (an egress proxy's, say), which
# ca-certificates takes in when the run installs it.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -rL /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi

commit="$(git -C "$HOLLOW_ROOT" rev-parse HEAD)"
git clone --quiet --no-local --no-checkout "$HOLLOW_ROOT" "$root$inside_repo"
git -C "$root$inside_repo" checkout --quiet --detach "$commit"
echo "fresh_machine: commit $commit" | tee -a "$log"

mount_inside proc -t proc proc
mount_inside sys -t sysfs sysfs
mount_inside dev --bind /dev
mount_inside dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
mount_inside dev/shm -t tmpfs -o mode=1777 shm

echo "fresh_machine: running: $command${cpus:+ (on processors $cpus)}" | tee -a "$log"
# In the background and waited for, so a stop signal reaches the traps at once
# rather than when the command is over; the output goes through tee to the log.
set +e
"${pinned[@]}" chroot "$root" /usr/bin/env -i HOME=/root PATH="$inside_path" LANG=C.UTF-8 TERM=dumb \
  /bin/bash -c "cd $inside_repo && $command" > >(tee -a "$log") 2>&1 &
wait $!
status=$?
set -e
echo "fresh_machine: exit status $status after $((SECONDS - started)) s" | tee -a "$log"
exit "$status"
