# shellcheck shell=bash
# Sourced: hollow_start_xvfb starts a virtual X server and exports DISPLAY and
# HOLLOW_XVFB_PID. It picks its own free display number and waits until the server
# answers: with -displayfd the server now and then named its display and died.
#   hollow_start_xvfb || exit 1;  ...;  hollow_stop_xvfb
# hollow_xvfb_report says, after a failure, whether the server still runs and what it
# printed.
hollow_start_xvfb() {
  local number tries=0
  HOLLOW_XVFB_LOG="$(mktemp /tmp/hollow-xvfb.XXXXXX)"
  export HOLLOW_XVFB_LOG
  for number in $(seq 170 199); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >"$HOLLOW_XVFB_LOG" 2>&1 &
    HOLLOW_XVFB_PID=$!
    for _ in $(seq 50); do
      kill -0 "$HOLLOW_XVFB_PID" 2>/dev/null || break
      # Ours must still run once the display answers: a server that took the number
      # first answers too, and ours then exits.
      if DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 &&
        sleep 0.2 && kill -0 "$HOLLOW_XVFB_PID" 2>/dev/null; then
        export DISPLAY=":$number" HOLLOW_XVFB_PID
        return 0
      fi
      sleep 0.1
    done
    # A server that lost the number to another started beside it has ended: its status
    # must not end a caller under set -e.
    kill "$HOLLOW_XVFB_PID" 2>/dev/null || true
    wait "$HOLLOW_XVFB_PID" 2>/dev/null || true
    tries=$((tries + 1))
    [ "$tries" -ge 5 ] && break
  done
  echo "Xvfb did not start" >&2
  cat "$HOLLOW_XVFB_LOG" >&2
  HOLLOW_XVFB_PID=""
  hollow_stop_xvfb
  return 1
}

hollow_xvfb_report() {
  if kill -0 "${HOLLOW_XVFB_PID:-}" 2>/dev/null; then
    echo "Xvfb on $DISPLAY still runs (pid $HOLLOW_XVFB_PID)"
  else
    echo "Xvfb on ${DISPLAY:-?} is gone"
  fi
  echo "--- Xvfb's output"
  cat "${HOLLOW_XVFB_LOG:-/dev/null}" 2>/dev/null
}

hollow_stop_xvfb() {
  if [ -n "${HOLLOW_XVFB_PID:-}" ]; then
    kill "$HOLLOW_XVFB_PID" 2>/dev/null || true
    wait "$HOLLOW_XVFB_PID" 2>/dev/null || true
    HOLLOW_XVFB_PID=""
  fi
  [ -z "${HOLLOW_XVFB_LOG:-}" ] || rm -f "$HOLLOW_XVFB_LOG"
  HOLLOW_XVFB_LOG=""
}
