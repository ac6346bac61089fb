#!/usr/bin/env bash
# Builds everything and runs every test (unit, screen, interoperability, crash and short fuzz
# runs). Options:
#   --quick      only the tests labelled quick (about a minute; no crash or fuzz runs)
#   --sanitize   build the unit and screen tests with ASan+UBSan in build-asan/ and run the
#                quick suite there (the fuzz targets are sanitized in every build)
set -euo pipefail
cd "$(dirname "$0")/.."
labels=()
if [ "${1:-}" = "--sanitize" ]; then
  BUILD_DIR=build-asan bash tools/build.sh -DBENCHWICK_SANITIZE=ON -DBENCHWICK_FUZZ=OFF
  export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  exec ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900 -L quick
fi
[ "${1:-}" = "--quick" ] && labels=(-L quick)
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900 "${labels[@]}"
