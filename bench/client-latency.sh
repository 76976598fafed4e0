#!/usr/bin/env bash
# Measures what a user waits for around the command line and the start of Vantor, on a private
# X server (Xvfb + openbox) and session bus:
#   - start-up to ready (the D-Bus ping answers): the very first start, which creates the store,
#     and restarts with a history of CLIPS clips
#   - `vantor toggle` -> the panel's window is mapped (MapNotify, timed on arrival): the first one
#     right after the start-up (CLIPS clips), then warm ones; and how long the command runs
#   - `vantor list --limit 1` from start to exit
# Prints p50 and p95 (nearest rank) of each.
# Usage: client-latency.sh [-n RUNS] [-c CLIPS] [VANTOR_BINARY]   (default build/release/src/app/vantor)
set -uo pipefail
export LC_ALL=C

RUNS=20 CLIPS=550
while getopts 'n:c:h' opt; do
  case $opt in
    n) RUNS=$OPTARG ;; c) CLIPS=$OPTARG ;;
    *) sed -n '2,/^set -uo/p' "$0" | sed '$d' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
VANTOR=$(realpath "${1:-build/release/src/app/vantor}")
[ -x "$VANTOR" ] || { echo "client-latency: no Vantor executable at $VANTOR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

# A private display and bus, whatever the calling session has.
if [ -z "${CLIENT_LATENCY_INNER:-}" ]; then
  unset DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM QT_QUICK_BACKEND
  CLIENT_LATENCY_INNER=1 exec "$here/../scripts/with-display.sh" "$0" -n "$RUNS" -c "$CLIPS" "$VANTOR"
fi

TMP=$(mktemp -d /tmp/client-latency.XXXXXX)
APP_PID="" WATCH_PIDS=()
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  for p in "${WATCH_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$TMP"
}
trap cleanup EXIT
mkfifo -m 600 "$TMP/nap"; exec {NAPFD}<>"$TMP/nap"
nap() { read -r -t "$1" -u "$NAPFD" _; return 0; }
now() { NOW=${EPOCHREALTIME/./}; }

export VANTOR_CONFIG_DIR=$TMP/config XDG_DATA_HOME=$TMP/xdg-data
mkdir -p "$VANTOR_CONFIG_DIR" "$XDG_DATA_HOME/applications"
# Past the first-run walkthrough, which takes the trigger while it runs (onboarding-latency.sh
# measures the walkthrough).
printf '{"onboardingCompleted": {"bool": true}}\n' > "$VANTOR_CONFIG_DIR/settings.json"

declare -A SAMPLES=()
add_sample() { SAMPLES[$1]+=" $2"; }
report() {             # report KEY LABEL: "LABEL  p50 X ms  p95 Y ms  (n)"
  local vals=${SAMPLES[$1]-}
  [ -n "${vals// /}" ] || { printf '%-48s no samples\n' "$2"; return; }
  # shellcheck disable=SC2086
  printf '%s\n' $vals | sort -g | awk -v label="$2" '
    { v[NR] = $1 / 1000 }
    END {
      n = NR; med = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      r = int(0.95 * n); if (r < 0.95 * n) r++
      printf("%-48s p50 %7.1f ms   p95 %7.1f ms   (n=%d)\n", label, med, v[r], n)
    }'
}

ping_app() { dbus-send --session --print-reply=literal --reply-timeout=30000 --dest=app.vantor.Vantor \
  /app/vantor/Vantor app.vantor.Vantor.ping >/dev/null 2>&1; }

# start_app DATA_DIR [KEY]: starts Vantor and waits until it answers; the time under KEY.
start_app() {
  local t0 waiter
  export VANTOR_DATA_DIR=$1
  # Waits for the bus name without polling; then one ping, answered once the event loop is free.
  gdbus wait --session --timeout 30 app.vantor.Vantor & waiter=$!
  nap 0.05
  now; t0=$NOW
  "$VANTOR" >>"$TMP/vantor.log" 2>&1 & APP_PID=$!
  wait "$waiter"
  ping_app || { echo "client-latency: Vantor did not answer (log: $(tail -3 "$TMP/vantor.log"))" >&2; exit 1; }
  now
  [ -n "${2:-}" ] && add_sample "$2" $((NOW - t0))
  return 0
}
stop_app() { kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; APP_PID=""; }

# One clip per row as the application writes them: text clips, one second apart.
fill_history() {
  [ "$CLIPS" -gt 0 ] || return 0
  sqlite3 "$1/history.sqlite" "
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $CLIPS)
    INSERT INTO clip (category, text, createdAt, isPinned)
    SELECT 'text', 'Clip ' || i || ': ' || substr(hex(randomblob(60)), 1, 20 + i % 100),
           strftime('%Y-%m-%d %H:%M:%f', 'now', '-' || ($CLIPS - i) || ' seconds'), i % 50 = 0 FROM n;"
}

# Map watcher: xev on the panel window; a reader stamps each MapNotify/UnmapNotify on arrival.
watch_window() {
  local fifo=$TMP/xev.fifo
  mkfifo -m 600 "$fifo"; : > "$TMP/xev.log"
  (
    while IFS= read -r l; do
      case $l in
        MapNotify*) echo "map ${EPOCHREALTIME/./}" ;;
        UnmapNotify*) echo "unmap ${EPOCHREALTIME/./}" ;;
      esac
    done < "$fifo" >> "$TMP/xev.log"
  ) & WATCH_PIDS+=($!)
  xev -id "$1" -event structure > "$fifo" 2>/dev/null & WATCH_PIDS+=($!)
  nap 0.3
}
wait_event() {         # wait_event KIND FROM_LINE: EVENT_T = time of the first KIND after FROM_LINE
  local i l
  local -a lines
  for ((i = 0; i < 2000; i++)); do
    mapfile -t -s "$2" lines < "$TMP/xev.log"
    for l in "${lines[@]}"; do
      [[ $l == "$1 "* ]] && { EVENT_T=${l#* }; return 0; }
    done
    nap 0.002
  done
  return 1
}
lines() { local -a all; mapfile -t all < "$TMP/xev.log"; LINES_N=${#all[@]}; }

echo "Vantor $("$VANTOR" --version) ($VANTOR); $RUNS runs; history of $CLIPS clips; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# Page cache warm-up, not counted; it also makes the template history.
start_app "$TMP/template"; stop_app
fill_history "$TMP/template"

for ((i = 1; i <= RUNS; i++)); do
  start_app "$TMP/fresh-$i" startup_fresh; stop_app
  rm -rf "$TMP/fresh-$i"
  start_app "$TMP/template" startup_filled; stop_app
done

# toggle TIME_KEY: one `vantor toggle` that opens the panel, timed to its MapNotify; then closed.
toggle() {
  local n t0
  lines; n=$LINES_N
  now; t0=$NOW
  "$VANTOR" toggle
  now; add_sample toggle_return $((NOW - t0))
  if wait_event map "$n"; then add_sample "$1" $((EVENT_T - t0)); else echo "toggle: no map" >&2; fi
  nap 0.2
  lines; n=$LINES_N
  "$VANTOR" toggle
  wait_event unmap "$n" || echo "toggle: no unmap" >&2
  nap 0.2
}

for ((i = 1; i <= RUNS; i++)); do
  start_app "$TMP/template"
  # The panel's window is made a moment after the start-up; looked for every 20 ms (nothing
  # announces a new unmapped window to a client that does not watch for it).
  window=""
  for ((k = 0; k < 250; k++)); do
    window=$(xdotool search --all --name --class '^Vantor$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    nap 0.02
  done
  [ -n "$window" ] || { echo "client-latency: no panel window" >&2; exit 1; }
  WATCH_PIDS=()
  watch_window "$window"
  # Before the first toggle, the window is shown once out of sight and hidden again.
  if ! xwininfo -id "$window" | grep -q IsUnMapped; then
    wait_event unmap 0 || echo "client-latency: the panel's window was not hidden after its first showing" >&2
  fi
  toggle toggle_first
  for ((k = 1; k <= 3; k++)); do toggle toggle_map; done
  now; t0=$NOW
  "$VANTOR" list --limit 1 >/dev/null
  now; add_sample list $((NOW - t0))
  for p in "${WATCH_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  stop_app
  rm -f "$TMP/xev.fifo"
done

if [ -n "${CLIENT_LATENCY_RAW:-}" ]; then
  for key in "${!SAMPLES[@]}"; do echo "$key:${SAMPLES[$key]}"; done
fi
report startup_fresh "start-up to ready, first start (creates the store)"
report startup_filled "start-up to ready, $CLIPS clips"
report toggle_first "vantor toggle -> panel mapped, first after start"
report toggle_map "vantor toggle -> panel mapped, warm"
report toggle_return "vantor toggle, command runs"
report list "vantor list --limit 1, command runs"
