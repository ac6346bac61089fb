#!/usr/bin/env bash
# Configures and builds into build/ (RelWithDebInfo: optimised, with debug information and
# assertions off), through ccache when present. Extra arguments go to CMake's configure step.
# BUILD_DIR names another build folder (the sanitizer build uses build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build_dir=${BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout, so that other checkouts of the tree share the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
cmake --build "$build_dir" -j "$(nproc)"
