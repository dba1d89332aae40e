#!/usr/bin/env bash
# Sets up, builds and runs every test. Views render for real under Xvfb with Mesa's llvmpipe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
unset WAYLAND_DISPLAY
rc=0
xvfb-run -a -s "-screen 0 1920x1200x24 +extension GLX" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 || rc=$?
# The build's figures again, where a reader of the run's end sees them.
cat build/build-time.txt
exit "$rc"
