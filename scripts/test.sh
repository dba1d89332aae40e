#!/usr/bin/env bash
# Sets up, builds and runs every test. Views render for real under Xvfb with Mesa's llvmpipe.
#     scripts/test.sh              the normal build in build/
#     scripts/test.sh --sanitize   an AddressSanitizer + UBSan build in build-asan/, the whole suite
#                                  stopping at the first report, one test program at a time
#                                  (scripts/sanitized_suite.py says why and how)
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
cmake -S . -B "$build_dir" -G Ninja -DQUILLANTHOR_SANITIZE=ON -DQUILLANTHOR_BENCH=OFF >/dev/null
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Leaks inside libraries we cannot mend (fuzz/lsan-suppressions.txt says which).
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan-suppressions.txt:print_suppressions=0
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1
# Sanitized programs are large: each is built, run and deleted in turn (SANITIZE_KEEP=1 keeps them).
keep=()
[ "${SANITIZE_KEEP:-0}" = 1 ] && keep=(--keep)
xvfb-run -a -s "-screen 0 1920x1200x24 +extension GLX" \
  /usr/bin/python3 scripts/sanitized_suite.py "$build_dir" "${keep[@]}" --timeout 900 "$@"
