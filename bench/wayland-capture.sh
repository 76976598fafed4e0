#!/usr/bin/env bash
# Vantor on the Wayland backend, on a private headless sway (scripts/with-wayland.sh): how long
# a copy by wl-copy takes until its row is in the store, and how often the idle program wakes
# up with 500 clips, with its resident memory.
#   - capture: wl-copy started -> the row is in history.sqlite (a long-lived read-only reader
#     polls every millisecond); wl-copy's own start-up is included, as xclip's is in
#     capture_bench
#   - idle: per-thread context switches over SECONDS (scripts/wakeups.sh) after a settling pause
#   - toggle: `vantor toggle` started -> the panel's window is mapped by sway, i.e. its first
#     frame has reached the compositor (sway's IPC "new" window event, timed on arrival), with
#     two foot windows side by side so that the panel belongs centred on the focused one; then
#     whether sway first showed it somewhere else and how long until it was moved into place
# Prints p50 and p95 (nearest rank).
# Usage: wayland-capture.sh [-n COPIES] [-s SECONDS] [-t TOGGLES] [VANTOR_BINARY]
#        (defaults 60 copies, 20 s idle, 30 toggles, build/release/src/app/vantor)
set -uo pipefail
export LC_ALL=C

COPIES=60 IDLE=20 TOGGLES=30
while getopts "n:s:t:" opt; do
  case $opt in
    n) COPIES=$OPTARG ;; s) IDLE=$OPTARG ;; t) TOGGLES=$OPTARG ;;
    *) echo "usage: $0 [-n COPIES] [-s SECONDS] [-t TOGGLES] [VANTOR_BINARY]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
VANTOR=$(realpath "${1:-build/release/src/app/vantor}")
[ -x "$VANTOR" ] || { echo "wayland-capture: no Vantor executable at $VANTOR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${VANTOR_TEST_WAYLAND_DISPLAY:-}" ]; then
  exec "$here/../scripts/with-display.sh" "$0" -n "$COPIES" -s "$IDLE" -t "$TOGGLES" "$VANTOR"
fi
for tool in wl-copy python3 sqlite3; do
  command -v "$tool" >/dev/null || { echo "wayland-capture: $tool is not installed" >&2; exit 2; }
done

TMP=$(mktemp -d /tmp/wayland-capture.XXXXXX)
APP_PID="" CLIENT_PIDS=()
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  for p in "${CLIENT_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$TMP"
}
trap cleanup EXIT

mkdir -p "$TMP/config" "$TMP/data"
echo '{"onboardingCompleted": {"bool": true}}' >"$TMP/config/settings.json"
export WAYLAND_DISPLAY=$VANTOR_TEST_WAYLAND_DISPLAY SWAYSOCK=${VANTOR_TEST_SWAYSOCK:-}
export VANTOR_PLATFORM=wayland VANTOR_DATA_DIR=$TMP/data VANTOR_CONFIG_DIR=$TMP/config
unset QT_QPA_PLATFORM
export QT_LOGGING_RULES="vantor.app.info=true"
# start_app: until the start-up's deferred work is done (the log says so)
start_app() {
  "$VANTOR" >"$TMP/log" 2>&1 &
  APP_PID=$!
  for ((i = 0; i < 200; i++)); do
    grep -q "start-up finished" "$TMP/log" && return 0
    sleep 0.05
  done
  echo "wayland-capture: Vantor did not start:" >&2; cat "$TMP/log" >&2; exit 1
}
start_app
# 500 clips for the idle figures, as the other backends are measured; then a restart reads them.
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null
sqlite3 "$TMP/data/history.sqlite" "
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)
  INSERT INTO clip (category, text, createdAt, isPinned)
  SELECT 'text', 'history entry ' || i, strftime('%Y-%m-%d %H:%M:%f', 'now', '-' || (500 - i) || ' seconds'), 0 FROM n;"
start_app

echo "Vantor $("$VANTOR" --version) ($VANTOR) on headless sway; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$TMP/data/history.sqlite" "$COPIES" <<'EOF'
import sqlite3, subprocess, sys, time
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True, timeout=1)
copies = int(sys.argv[2])
def count():
    return db.execute("SELECT COUNT(*) FROM clip").fetchone()[0]
samples, missed = [], 0
for i in range(copies):
    before = count()
    t0 = time.monotonic()
    subprocess.Popen(["wl-copy", f"wayland capture probe {i}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while count() == before and time.monotonic() - t0 < 3:
        time.sleep(0.001)
    if count() == before:
        missed += 1
    else:
        samples.append((time.monotonic() - t0) * 1000)
    time.sleep(0.05 + (i * 37 % 250) / 1000)  # spread over the worker's phases
samples.sort()
rank = lambda p: samples[max(0, min(len(samples) - 1, int(round(p / 100 * len(samples) + 0.5)) - 1))]
print(f"copy by wl-copy -> row stored ({len(samples)} of {copies}, {missed} missed): "
      f"p50 {rank(50):.1f} ms, p95 {rank(95):.1f} ms, max {samples[-1]:.1f} ms  (goal p50 <= 10, p95 <= 20 ms)")
EOF
sleep 2 # the last copy's work settles before the idle count
echo "idle with 500+ clips, $IDLE s:"
"$here/../scripts/wakeups.sh" "$APP_PID" "$IDLE" | tail -1
echo "resident memory: $(awk '/VmRSS/ {printf "%.1f MB", $2 / 1024}' /proc/$APP_PID/status)"

[ "$TOGGLES" -gt 0 ] || exit 0
if [ -z "${SWAYSOCK:-}" ] || ! command -v foot >/dev/null; then
  echo "toggle -> first frame: skipped (needs sway's IPC socket and foot)"
  exit 0
fi
# Two terminals side by side; the panel belongs centred on the focused (right) one.
for _ in 1 2; do
  foot >/dev/null 2>&1 &
  CLIENT_PIDS+=($!)
done
python3 - "$VANTOR" "$APP_PID" "$TOGGLES" "${CLIENT_PIDS[@]}" <<'EOF'
import json, os, socket, struct, subprocess, sys, time
vantor, app_pid, toggles = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
clients = {int(p) for p in sys.argv[4:]}

def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(os.environ["SWAYSOCK"])
    return s
def send(s, kind, payload=b""):
    s.sendall(b"i3-ipc" + struct.pack("=II", len(payload), kind) + payload)
def receive(s):
    def exactly(n):
        data = b""
        while len(data) < n:
            chunk = s.recv(n - len(data))
            if not chunk:
                raise EOFError("sway closed its IPC socket")
            data += chunk
        return data
    length, kind = struct.unpack("=II", exactly(14)[6:])
    return kind, json.loads(exactly(length))
def next_window_event(s, wanted, timeout=5.0):
    # Window events until one satisfies `wanted`; None when none came in time.
    s.settimeout(timeout)
    try:
        while True:
            kind, event = receive(s)
            if kind == 0x80000003 and wanted(event):
                return event
    except socket.timeout:
        return None
def rect_of(query, con_id):
    send(query, 4)
    stack = [receive(query)[1]]
    while stack:
        node = stack.pop()
        if node.get("id") == con_id:
            r = node["rect"]
            return (r["x"], r["y"], r["width"], r["height"])
        stack += node.get("nodes", []) + node.get("floating_nodes", [])
    return None

def pids_in_tree(query):
    send(query, 4)
    stack, pids = [receive(query)[1]], set()
    while stack:
        node = stack.pop()
        pids.add(node.get("pid"))
        stack += node.get("nodes", []) + node.get("floating_nodes", [])
    return pids

events, query = connect(), connect()
send(events, 2, b'["window"]'); receive(events)
# The terminals may have mapped before the subscription: those are in the tree already.
mapped = clients & pids_in_tree(query)
while len(mapped) < len(clients):
    event = next_window_event(events, lambda e: e["change"] == "new" and e["container"].get("pid") in clients, 30)
    if event is None:
        sys.exit("toggle -> first frame: the foot windows did not appear")
    mapped.add(event["container"]["pid"])

samples, moved_after, misplaced = [], [], 0
for i in range(toggles):
    t0 = time.monotonic()
    subprocess.Popen([vantor, "toggle"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    event = next_window_event(events, lambda e: e["change"] == "new" and e["container"].get("pid") == app_pid, 10)
    if event is None:
        print(f"run {i}: the panel did not map within 10 s; measuring stops here")
        break
    mapped_at = time.monotonic()
    samples.append((mapped_at - t0) * 1000)
    # Where sway first put it, and when (if ever) the application's move took it elsewhere:
    # sway reports no event for a move, so its tree is read until it has been still a while.
    con = event["container"]["id"]
    first = last = rect_of(query, con)
    changed_at = mapped_at
    while time.monotonic() - changed_at < 0.3:
        now = rect_of(query, con)
        if now != last:
            last, changed_at = now, time.monotonic()
    if last != first:
        misplaced += 1
        moved_after.append((changed_at - mapped_at) * 1000)
    subprocess.run([vantor, "toggle"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if next_window_event(events, lambda e: e["change"] == "close" and e["container"].get("pid") == app_pid, 10) is None:
        print(f"run {i}: the panel did not close within 10 s; measuring stops here")
        break

def rank(values, p):
    v = sorted(values)
    return v[max(0, min(len(v) - 1, int(round(p / 100 * len(v) + 0.5)) - 1))]
if samples:
    print(f"vantor toggle -> panel mapped (first frame at the compositor), {len(samples)} of {toggles}: "
          f"first {samples[0]:.1f} ms, p50 {rank(samples, 50):.1f} ms, p95 {rank(samples, 95):.1f} ms  (goal p50 <= 50 ms)")
if moved_after:
    print(f"  shown first where sway put it, then moved into place: {misplaced} of {len(samples)} openings, "
          f"moved p50 {rank(moved_after, 50):.1f} ms, max {max(moved_after):.1f} ms after mapping "
          f"(sway draws at 60 Hz: more than ~17 ms means a frame in the wrong place was shown)")
else:
    print(f"  shown in place at once in all {len(samples)} openings (no move after mapping)")
EOF
