#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); extra arguments go to CMake's configure step.
# Ends with one line giving the build's wall time and the steps it ran (kept in build-time.txt), so a
# slow build shows in every run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
started_ns=$(date +%s%N)
rc=0
cmake --build "$build_dir" -j "$jobs" || rc=$?
wall=$(( ($(date +%s%N) - started_ns) / 1000000000 ))
# Steps of this run are the .ninja_log entries whose output is newer than its start; a step with
# several outputs has one entry each, all with its start time and command hash.
awk -F'\t' -v since="$started_ns" -v wall="$wall" -v jobs="$jobs" -v rc="$rc" '
  NR > 1 && $3 >= since && !seen[$1 FS $5]++ { steps++; summed += ($2 - $1) / 1000; if ($4 ~ /\.(o|gch)$/) compiled++ }
  END {
    printf "build: %d min %02d s wall, %d compiled steps of %d, %d s summed step time, %d jobs%s\n",
      wall / 60, wall % 60, compiled, steps, summed, jobs, (rc == 0 ? "" : ", FAILED")
  }' "$build_dir/.ninja_log" | tee "$build_dir/build-time.txt"
exit "$rc"
