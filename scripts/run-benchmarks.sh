#!/usr/bin/env bash
# Runs every benchmark of a build directory and prints its figures.
set -euo pipefail
build_dir=${1:?usage: run-benchmarks.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
# The application draws its windows in software unless told otherwise; the benchmarks that
# make the windows themselves must draw them the same way.
export QT_QUICK_BACKEND=${QT_QUICK_BACKEND:-software}
for b in "$build_dir"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$here/with-display.sh" "$b" --benchmark_counters_tabular=true
done
echo "== client-latency.sh"
"$here/../bench/client-latency.sh" -n 20 "$build_dir/src/app/vantor"
echo "== onboarding-latency.sh"
"$here/../bench/onboarding-latency.sh" -n 20 "$build_dir/src/app/vantor"
echo "== top-panel-wakeups.sh"
"$here/../bench/top-panel-wakeups.sh" 20 "$build_dir/src/app/vantor"
echo "== wayland-capture.sh"
"$here/../bench/wayland-capture.sh" -n 60 -s 20 -t 30 "$build_dir/src/app/vantor"
