#!/usr/bin/env bash
# The long form of the crash soak test (disabled in `make test` for now): 20 kills (or -n N) of the application of a test
# build, with the same checks after each as the test; the seed is chosen anew each run unless
# given (-s SEED), and printed.
set -euo pipefail
cycles=20
seed=$(( RANDOM * 32768 + RANDOM ))
while getopts "n:s:" option; do
  case $option in
    n) cycles=$OPTARG ;;
    s) seed=$OPTARG ;;
    *) echo "usage: crash-soak.sh [-n CYCLES] [-s SEED] TEST_BUILD_DIR" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build_dir=$(cd "${1:?usage: crash-soak.sh [-n CYCLES] [-s SEED] TEST_BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$source_dir/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export QT_QUICK_BACKEND=${QT_QUICK_BACKEND:-software}
export VANTOR_SOAK_CYCLES=$cycles VANTOR_SOAK_SEED=$seed
export VANTOR_SOURCE_DIR=$source_dir VANTOR_BINARY_DIR=$build_dir
exec "$source_dir/scripts/with-display.sh" "$build_dir/tests/app/crash_soak_test" --gtest_brief=1 --gtest_also_run_disabled_tests
