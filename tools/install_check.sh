#!/usr/bin/env bash
# Installs a built package on this machine (as root) and starts the program the way the desktop
# menu does: the Exec line of the installed desktop entry, with a fresh home folder (so a fresh
# data folder), on a virtual screen. Checks that the data folder was set up and that the main
# window was drawn (saved as a picture with --screenshot).
#   tools/install_check.sh benchwick_<version>_<arch>.deb [PICTURE.png]
set -euo pipefail
deb=$(realpath "$1")
picture=$(realpath -m "${2:-/tmp/benchwick-installed.png}")
apt-get install -y --no-install-recommends "$deb" >/dev/null
desktop=/usr/share/applications/org.benchwick.Benchwick.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
echo "Exec line: $exec_line"
command -v "${exec_line%% *}" >/dev/null
version=$(dpkg-deb -f "$deb" Version)
[ "$(benchwick --version)" = "benchwick $version" ]
[ "$(benchwick-cli --version)" = "benchwick-cli $version" ]
man -w benchwick benchwick-cli >/dev/null

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
rm -f "$picture"
# The Exec line has no field codes; the picture option ends the program once it is drawn.
env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1366x768x24" $exec_line --screenshot "$picture"
data="$home/.local/share/benchwick"
for part in shows userdata indexs; do
  [ -d "$data/$part" ] || { echo "no $data/$part"; exit 1; }
done
ls "$data/userdata" | head -n 3
file "$picture"
echo "installed and started: $(ls "$data/userdata" | wc -l) reference files in a fresh $data"
