#!/usr/bin/env bash
# Vantor on the Wayland backend, on a private headless sway (scripts/with-wayland.sh): how long
# a copy by wl-copy takes until its row is in the store, and how often the idle program wakes
# up with 500 clips, with its resident memory.
#   - capture: wl-copy started -> the row is in history.sqlite (a long-lived read-only reader
#     polls every millisecond); wl-copy's own start-up is included, as xclip's is in
#     capture_bench
#   - idle: per-thread context switches over SECONDS (scripts/wakeups.sh) after a settling pause
# Prints p50 and p95 (nearest rank).
# Usage: wayland-capture.sh [-n COPIES] [-s SECONDS] [VANTOR_BINARY]
#        (defaults 60 copies, 20 s idle, build/release/src/app/vantor)
set -uo pipefail
export LC_ALL=C

COPIES=60 IDLE=20
while getopts "n:s:" opt; do
  case $opt in
    n) COPIES=$OPTARG ;; s) IDLE=$OPTARG ;;
    *) echo "usage: $0 [-n COPIES] [-s SECONDS] [VANTOR_BINARY]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
VANTOR=$(realpath "${1:-build/release/src/app/vantor}")
[ -x "$VANTOR" ] || { echo "wayland-capture: no Vantor executable at $VANTOR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${VANTOR_TEST_WAYLAND_DISPLAY:-}" ]; then
  exec "$here/../scripts/with-display.sh" "$0" -n "$COPIES" -s "$IDLE" "$VANTOR"
fi
for tool in wl-copy python3 sqlite3; do
  command -v "$tool" >/dev/null || { echo "wayland-capture: $tool is not installed" >&2; exit 2; }
done

TMP=$(mktemp -d /tmp/wayland-capture.XXXXXX)
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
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
