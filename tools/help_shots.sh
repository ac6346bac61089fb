#!/usr/bin/env bash
# Takes the user guide's pictures from the program itself (a demo show, offscreen) and puts
# them into src/tools/help/; every window's picture stays in build/window-shots/ to look at.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target window_shots
out=build/window-shots
QT_QPA_PLATFORM=offscreen ./build/tests/window_shots "$out"
cp "$out/main.png" src/tools/help/main-window.png
cp "$out/club-defaults.png" src/tools/help/club-defaults.png
