# shellcheck shell=bash
# Sourced: hollow_start_xvfb starts a virtual X server and exports DISPLAY and
# HOLLOW_XVFB_PID. It picks its own free display number and waits until the server
# answers: with -displayfd the server now and then named its display and died.
#   hollow_start_xvfb || exit 1;  ...;  hollow_stop_xvfb
hollow_start_xvfb() {
  local number tries=0
  for number in $(seq 170 199); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    HOLLOW_XVFB_PID=$!
    for _ in $(seq 50); do
      kill -0 "$HOLLOW_XVFB_PID" 2>/dev/null || break
      if DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$number" HOLLOW_XVFB_PID
        return 0
      fi
      sleep 0.1
    done
    hollow_stop_xvfb
    tries=$((tries + 1))
    [ "$tries" -ge 5 ] && break
  done
  echo "Xvfb did not start" >&2
  return 1
}

hollow_stop_xvfb() {
  [ -n "${HOLLOW_XVFB_PID:-}" ] || return 0
  kill "$HOLLOW_XVFB_PID" 2>/dev/null || true
  wait "$HOLLOW_XVFB_PID" 2>/dev/null || true
  HOLLOW_XVFB_PID=""
}
