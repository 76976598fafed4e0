#!/usr/bin/env bash
# Starts Vantor. Without a usable display, a private virtual one is started first.
set -euo pipefail
binary=${1:?usage: run.sh VANTOR_BINARY}
binary=$(realpath "$binary")
# A Wayland session is served natively, or through XWayland where its compositor lets no
# clipboard manager in: the application decides and says which in its log.
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$binary"
fi
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary"
fi
here=$(cd "$(dirname "$0")" && pwd)
echo "No display found: starting a private virtual display (Xvfb + openbox)."
# Only the display is missing: a session bus that is there is still the one to use.
VANTOR_TEST_DISPLAY=current VANTOR_TEST_WAYLAND=off exec "$here/with-display.sh" bash -c '
  echo "Vantor runs on DISPLAY=$DISPLAY with DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
  echo "Reach it from another shell with:"
  echo "  DISPLAY=$DISPLAY DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS '"$binary"' list"
  exec '"$binary"
