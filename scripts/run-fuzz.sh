#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while (FUZZ_SECONDS each, default 60), from
# the seeds in fuzz/corpus and the inputs earlier runs found (kept in FUZZ_CORPUS, default
# BUILD_DIR/corpus). Prints each target's speed and coverage; a crash stops the run and
# leaves its input as BUILD_DIR/findings/<target>/crash-*.
set -euo pipefail
build_dir=${1:?usage: run-fuzz.sh BUILD_DIR [TARGET...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
seconds=${FUZZ_SECONDS:-60}
corpus_root=${FUZZ_CORPUS:-$build_dir/corpus}
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$build_dir"/fuzz/fuzz_*; do
    [ -x "$binary" ] && targets+=("$(basename "$binary")")
  done
fi
declare -A dict=([fuzz_settings_file]=json [fuzz_shelf_index]=json [fuzz_release_feed]=json
  [fuzz_uri_list]=uri [fuzz_image]=image [fuzz_text_classification]=text [fuzz_desktop_entry]=desktop
  [fuzz_icon_theme]=desktop [fuzz_command_line]=cli)

printf '%-26s %10s %8s %8s %8s\n' target execs/s cov ft corpus
for target in "${targets[@]}"; do
  corpus="$corpus_root/$target"
  findings="$build_dir/findings/$target"
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
    -artifact_prefix="$findings/")
  [ -n "${dict[$target]:-}" ] && options+=(-dict="$source_dir/fuzz/dict/${dict[$target]}.dict")
  log="$build_dir/findings/$target.log"
  if ! nice -n 10 "$build_dir/fuzz/$target" "${options[@]}" "$corpus" "$source_dir/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target: FOUND A FAULT, input in $findings" >&2
    exit 1
  fi
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  printf '%-26s %10s %8s %8s %8s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$(ls "$corpus" | wc -l)"
done
