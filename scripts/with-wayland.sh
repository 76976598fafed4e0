#!/usr/bin/env bash
# Runs a command beside a private headless sway of its own, stopped again when the command
# ends. The Wayland tests copy, paste and type into it; they must never reach the developer's
# own session, so the private compositor's socket is exported under names of our own, not as
# WAYLAND_DISPLAY (that would move Qt and every other test onto Wayland):
#
#   VANTOR_TEST_WAYLAND_DISPLAY   absolute path of the compositor's socket (a valid
#                                 WAYLAND_DISPLAY value for any client, also root's)
#   VANTOR_TEST_SWAYSOCK          its IPC socket (a valid SWAYSOCK value)
#   VANTOR_TEST_WAYLAND_RUNTIME   its runtime folder
#
# VANTOR_TEST_WAYLAND=off runs the command without one; where sway cannot start, the command
# runs without one too and the Wayland tests skip (said loudly here).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [ "${VANTOR_TEST_WAYLAND:-on}" = off ] || [ -n "${VANTOR_TEST_WAYLAND_DISPLAY:-}" ]; then
  exec "$@"
fi

if ! command -v sway >/dev/null 2>&1; then
  echo "with-wayland: sway is not installed; the Wayland tests will skip (scripts/install-deps.sh installs it)" >&2
  exec "$@"
fi

runtime=$(mktemp -d /tmp/vantor-wayland.XXXXXX)
chmod 700 "$runtime"
sway_pid=
cleanup() {
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT

# sway refuses to run as root: as root, it runs as an unprivileged user in a runtime folder of
# that user's; root's clients still reach it through the socket's absolute path.
as_user=()
if [ "$(id -u)" = 0 ]; then
  user=${VANTOR_TEST_WAYLAND_USER:-nobody}
  chown "$user" "$runtime"
  as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
fi
cp "$here/test-sway.conf" "$runtime/sway.conf"
"${as_user[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
  sway -c "$runtime/sway.conf" >"$runtime/sway.log" 2>&1 &
sway_pid=$!

# sway announces readiness nowhere but by creating its sockets: look for them (ready in well
# under a second here; 30 s for a machine under load).
socket= ipc=
for _ in $(seq 600); do
  socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-[0-9]*' -print -quit)
  ipc=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*' -print -quit)
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  kill -0 "$sway_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then
  echo "with-wayland: the private sway did not start; the Wayland tests will skip. Its log:" >&2
  sed 's/^/  /' "$runtime/sway.log" >&2
  "$@"
  exit $?
fi
export VANTOR_TEST_WAYLAND_DISPLAY="$socket" VANTOR_TEST_SWAYSOCK="$ipc" VANTOR_TEST_WAYLAND_RUNTIME="$runtime"
echo "with-wayland: started a private headless sway at $socket" >&2
"$@"
