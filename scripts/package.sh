#!/usr/bin/env bash
# Sets up, builds what ships and makes the Debian package: build/package/quillanthor_<version>_<arch>.deb
# (or under $BUILD_DIR). Install it with `sudo apt install ./build/package/quillanthor_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
bash scripts/setup.sh
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target quillanthor quillanthor_icons
cpack --config "$build_dir/CPackConfig.cmake" >/dev/null
ls "$build_dir"/package/quillanthor_*.deb
