#!/usr/bin/env bash
# Sets up, builds and runs the application. Arguments are passed to it (e.g. --version).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/src/quillanthor "$@"
