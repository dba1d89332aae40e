#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UBSan into build-fuzz/ and runs one
# target, or every one in turn, for a while:
#     scripts/fuzz.sh [TARGET|all] [SECONDS]        (all targets, 60 s each, by default)
# Prints per target the executions, the coverage reached and any crash with its reproducer.
# New inputs the fuzzer finds stay in build-fuzz/fuzz-corpus/TARGET/; crashes, hangs and leaks are
# written to build-fuzz/fuzz-crashes/TARGET/. See fuzz/README.md.
# FUZZ_TIMEOUT (seconds per input that count as a hang, default 1), FUZZ_RUNS (stop a target after
# that many executions, if it gets there before SECONDS) and FUZZ_CMAKE_ARGS (extra configure
# arguments, e.g. a compiler launcher) adjust a run.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}

mkdir -p "$build_dir"
# Several runs may share the build folder (one target each, side by side): one configures and
# builds at a time, then they fuzz in parallel.
exec 9>"$build_dir/.build-lock"
flock 9
bash scripts/setup.sh
# shellcheck disable=SC2086
if ! cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLANTHOR_FUZZ=ON -DBUILD_TESTING=OFF -DQUILLANTHOR_BENCH=OFF ${FUZZ_CMAKE_ARGS:-} >"$build_dir/configure.log" 2>&1; then
  cat "$build_dir/configure.log" >&2
  exit 1
fi

names=()
for source in fuzz/*Fuzz.cpp; do
  name=$(basename "$source" Fuzz.cpp)
  if [ "$target" = all ] || [ "$target" = "$name" ]; then names+=("$name"); fi
done
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz.sh: no target named $target; there are:" $(basename -s Fuzz.cpp fuzz/*Fuzz.cpp) >&2
  exit 2
fi
cmake --build "$build_dir" -j "$(nproc)" --target "${names[@]/#/fuzz_}" | grep -v '^\[' || true
test -x "$build_dir/fuzz/fuzz_${names[0]}"
flock -u 9

# Giving freed memory back to the system stalls in madvise on a busy machine, for over a second
# at times, and so does recycling a large quarantine; either would read as a hang of whatever input
# runs then.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1:allocator_release_to_os_interval_ms=-1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan-suppressions.txt:print_suppressions=0}
status=0
for name in "${names[@]}"; do
  work="$build_dir/fuzz-corpus/$name"
  crashes="$build_dir/fuzz-crashes/$name"
  logs="$build_dir/fuzz-logs"
  mkdir -p "$work" "$crashes" "$logs"
  # A target that waits on a child per input says in fuzz/<Name>.timeout how long one may take.
  timeout=${FUZZ_TIMEOUT:-1}
  if [ -z "${FUZZ_TIMEOUT:-}" ] && [ -f "fuzz/$name.timeout" ]; then timeout=$(cat "fuzz/$name.timeout"); fi
  options=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$crashes/")
  if [ -f "fuzz/$name.dict" ]; then options+=(-dict="fuzz/$name.dict"); fi
  if [ -n "${FUZZ_RUNS:-}" ]; then options+=(-runs="$FUZZ_RUNS"); fi
  log="$logs/$name.log"
  echo "== $name: fuzzing for $seconds s (log: $log)"
  stamp=$(mktemp)
  set +e
  "$build_dir/fuzz/fuzz_$name" "${options[@]}" "$work" "fuzz/corpus/$name" >"$log" 2>&1
  rc=$?
  set -e
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9a-zA-Z]*' "$log" | tail -1 || true)
  echo "   executions: ${executions:-?}; ${coverage:-no coverage line}"
  found=$(find "$crashes" -type f -newer "$stamp" 2>/dev/null | sort || true)
  rm -f "$stamp"
  if [ "$rc" -ne 0 ] || [ -n "$found" ]; then
    status=1
    echo "   FOUND A FAULT (exit $rc):"
    grep -m 3 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*broken promise|ALARM|.*deadly signal)' "$log" | sed 's/^/     /' || true
    for file in $found; do
      echo "   reproducer: $file   (replay: $build_dir/fuzz/fuzz_$name $file)"
      case $(basename "$file") in
        timeout-*)
          # A busy machine can stall one input; a real hang is slow every time.
          replay=$("$build_dir/fuzz/fuzz_$name" -runs=5 "$file" 2>&1 | grep -o 'in [0-9]* ms' | tail -1 || true)
          echo "   five replays of it ran ${replay:-?}" ;;
      esac
    done
  else
    echo "   no crash, hang, leak or sanitizer report"
  fi
done
exit $status
