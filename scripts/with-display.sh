#!/usr/bin/env bash
# Runs a command with an X display, a window manager and a D-Bus session bus of its own
# (Xvfb, openbox, dbus-launch), stopped again when the command ends. The tests copy, paste,
# type keys and grab the keyboard: on the developer's desktop they would overwrite the
# clipboard and type into whatever window has the focus, so the current display and
# session bus are only used when asked for:
#
#   VANTOR_TEST_DISPLAY=current   use $DISPLAY and the session bus that are there (what is
#                                 missing is still started privately)
#   VANTOR_TEST_DISPLAY=private   the default: everything private, whatever is set
#
# A private headless sway is started beside it for the Wayland tests (with-wayland.sh; never
# the developer's own Wayland session).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)

mode=${VANTOR_TEST_DISPLAY:-private}
case "$mode" in
  private|current) ;;
  *) echo "with-display: VANTOR_TEST_DISPLAY must be 'private' or 'current', not '$mode'" >&2; exit 2 ;;
esac

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

display_works() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }

if [ "$mode" = private ]; then
  # Nothing of the desktop session may leak in: not its display, not its bus, and no
  # Wayland session that would make the application choose another backend.
  unset DISPLAY DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE
fi

if ! display_works; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset +extension RECORD +extension XTEST \
       3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 15 number <"$fifo" || { echo "with-display: Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
  echo "with-display: started Xvfb on DISPLAY=$DISPLAY" >&2
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  # The window manager announces itself on the root window; a loaded machine may take a
  # while to start it, and the end-to-end tests need it.
  wm_ready=false
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { wm_ready=true; break; }
    sleep 0.1
  done
  $wm_ready || echo "with-display: openbox did not announce itself within 30 s" >&2
else
  echo "with-display: using the current display $DISPLAY (VANTOR_TEST_DISPLAY=current)" >&2
fi

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  eval "$(dbus-launch --sh-syntax)"
  pids+=("$DBUS_SESSION_BUS_PID")
fi

"$here/with-wayland.sh" "$@"
