#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Runs as root on a fresh Debian 12 machine; does nothing when everything is there.
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache pkg-config
      qt6-base-dev libgl-dev fonts-liberation
      libgtest-dev libgmock-dev libbenchmark-dev
      clang clang-format libclang-rt-14-dev
      poppler-utils python3 python3-dbfread python3-dbf gdal-bin libdbd-xbase-perl
      xvfb xauth libreoffice-writer-nogui
      librsvg2-bin lintian desktop-file-utils appstream file man-db)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Packages are missing; run this as root to install them." >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
