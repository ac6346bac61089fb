#!/usr/bin/env bash
# Builds the Debian package benchwick_<version>_<arch>.deb into the top of the checkout:
# a Release build in build-deb/ with Debian's hardening flags, packed by CPack, then checked
# with desktop-file-validate, appstreamcli and lintian (an error from any of them fails).
# Install the result with `apt install ./benchwick_<version>_<arch>.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build_dir=build-deb
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
# Warnings stay warnings here: the hardening flags can add some the tree is not built with.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBENCHWICK_FUZZ=OFF \
  -DBENCHWICK_WERROR=OFF "-DCMAKE_CXX_FLAGS=$cflags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" "${launcher[@]}"
cmake --build "$build_dir" -j "$(nproc)" --target benchwick benchwick-cli desktop_files
rm -rf "$build_dir/packages"
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir/packages"
deb=$(find "$build_dir/packages" -maxdepth 1 -name 'benchwick_*.deb' | head -n 1)
cp "$deb" .
deb=$(basename "$deb")
bash tests/check_package.sh "$deb"
echo "Built $deb; install it with: apt install ./$deb"
