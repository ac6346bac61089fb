#!/usr/bin/env bash
# Builds and starts the desktop program; extra arguments go to the program (e.g. --demo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
exec ./build/src/app/benchwick "$@"
