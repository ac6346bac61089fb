#!/usr/bin/env bash
# Builds everything and runs every test (unit, interoperability, crash and short fuzz runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900
