#!/usr/bin/env bash
# Runs the whole test suite of a build directory with a display and a session bus.
set -euo pipefail
build_dir=${1:?usage: run-tests.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
# Whole stacks for every allocation: Qt's libraries have no frame pointers, and the leak
# suppressions for Qt's own caches (lsan.supp) only match on a whole stack.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
# The application draws its panels with Qt Quick's software renderer; the tests' own windows
# use it too (a GL driver under ASan with whole stacks is also too slow for the timeouts).
export QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
exec "$here/with-display.sh" ctest --test-dir "$build_dir" --output-on-failure -j 2
