#!/usr/bin/env bash
# Sets up, builds and runs every test. Views render for real under Xvfb with Mesa's llvmpipe.
#     scripts/test.sh              the normal build in build/
#     scripts/test.sh --sanitize   an AddressSanitizer + UBSan build in build-asan/, the whole suite
#                                  stopping at the first report; view tests run without leak
#                                  detection (X and GL plugin libraries leave reports at exit)
# Extra arguments go to ctest (e.g. -L Notifications).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
if [ "${1:-}" = --sanitize ]; then
  sanitize=1
  shift
fi
bash scripts/setup.sh
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
unset WAYLAND_DISPLAY
run_ctest() {
  xvfb-run -a -s "-screen 0 1920x1200x24 +extension GLX" \
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout "$timeout" "$@"
}

if [ "$sanitize" -eq 0 ]; then
  build_dir=build
  timeout=300
  BUILD_DIR=$build_dir bash scripts/build.sh
  rc=0
  run_ctest "$@" || rc=$?
  # The build's figures again, where a reader of the run's end sees them.
  cat "$build_dir/build-time.txt"
  exit "$rc"
fi

build_dir=${BUILD_DIR:-build-asan}
timeout=900
BUILD_DIR=$build_dir bash scripts/build.sh -DQUILLANTHOR_SANITIZE=ON -DQUILLANTHOR_BENCH=OFF
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Leaks inside libraries we cannot mend (fuzz/lsan-suppressions.txt says which).
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan-suppressions.txt:print_suppressions=0
asan=halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1
# Suites of the view test programs, to give them their own leak setting.
view_suites=$(for program in "$build_dir"/tests/test_*Views*; do
  # Only the programs: CTest's generated files for them match the same pattern.
  [ -f "$program" ] && [ -x "$program" ] || continue
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests | grep -v '^ ' | sed 's/\..*$//'
done | sort -u | paste -sd '|' -)
ASAN_OPTIONS=$asan:detect_leaks=1 run_ctest -E "^(${view_suites})\\." "$@"
ASAN_OPTIONS=$asan:detect_leaks=0 run_ctest -R "^(${view_suites})\\." "$@"
