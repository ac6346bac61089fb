#!/usr/bin/env bash
# Checks a built Debian package: its name, control fields and contents list, the desktop
# entry and AppStream metadata inside it, and lintian (no errors).
#   check_package.sh FILE.deb           check the package given
#   check_package.sh --build BUILD_DIR  pack BUILD_DIR with CPack first (the ctest step)
set -euo pipefail
if [ "${1:-}" = "--build" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cpack --config "$2/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
  deb=$(find "$work" -maxdepth 1 -name '*.deb')
else
  deb=$1
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
status=0
fail() { echo "FAIL: $*"; status=1; }

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(field Architecture)
[ "$(basename "$deb")" = "benchwick_${version}_${arch}.deb" ] ||
  fail "file name $(basename "$deb") is not benchwick_${version}_${arch}.deb"
[ "$(field Package)" = benchwick ] || fail "Package is $(field Package)"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "Architecture is $arch"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "Version is $version"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is $(field Maintainer)"
[ -n "$(field Section)" ] || fail "no Section"
[ -n "$(field Installed-Size)" ] || fail "no Installed-Size"
depends=$(field Depends)
# shlibdeps found the libraries; the rest are named by hand.
for dep in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6printsupport6 fonts-liberation \
  xdg-utils qt6-qpa-plugins libcups2; do
  [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] ||
    fail "Depends lacks $dep: $depends"
done
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] || fail "no long description"

dpkg-deb -c "$deb" | awk '{print $1, $6}' >"$work/contents"
expect() { # MODE PATH
  grep -qxF -- "$1 ./$2" "$work/contents" || fail "missing or wrong mode: $1 $2"
}
expect -rwxr-xr-x usr/bin/benchwick
expect -rwxr-xr-x usr/bin/benchwick-cli
expect -rw-r--r-- usr/share/applications/org.benchwick.Benchwick.desktop
expect -rw-r--r-- usr/share/metainfo/org.benchwick.Benchwick.metainfo.xml
expect -rw-r--r-- usr/share/icons/hicolor/scalable/apps/benchwick.svg
for size in 16 22 24 32 48 64 128 256; do
  expect -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/benchwick.png"
done
expect -rw-r--r-- usr/share/man/man1/benchwick.1.gz
expect -rw-r--r-- usr/share/man/man1/benchwick-cli.1.gz
expect -rw-r--r-- usr/share/doc/benchwick/copyright
expect -rw-r--r-- usr/share/doc/benchwick/changelog.gz
# Nothing outside /usr, nothing from the build tree (tests, static libraries).
if grep -vE ' \./(usr(/.*)?)?$' "$work/contents" | grep -q .; then
  fail "files outside /usr: $(grep -vE ' \./(usr(/.*)?)?$' "$work/contents" | tr '\n' ' ')"
fi
if grep -qE '\.(a|so|h)$|_tests?$' "$work/contents"; then fail "build files packed"; fi

dpkg-deb -x "$deb" "$work/root"
for size in 16 48 256; do
  png="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/benchwick.png"
  [ "$(file -b "$png" | grep -o "$size x $size")" = "$size x $size" ] ||
    fail "icon $size: $(file -b "$png")"
done
file -b "$work/root/usr/bin/benchwick" | grep -q ', stripped' || fail "benchwick is not stripped"
desktop-file-validate "$work/root/usr/share/applications/org.benchwick.Benchwick.desktop" ||
  fail "desktop-file-validate"
grep -qx 'Exec=benchwick' "$work/root/usr/share/applications/org.benchwick.Benchwick.desktop" ||
  fail "Exec line"
appstreamcli validate --no-net --explain \
  "$work/root/usr/share/metainfo/org.benchwick.Benchwick.metainfo.xml" || fail "appstreamcli"
grep -q "<release version=\"$version\"" \
  "$work/root/usr/share/metainfo/org.benchwick.Benchwick.metainfo.xml" ||
  fail "metainfo has no release $version"
for page in benchwick benchwick-cli; do
  zcat "$work/root/usr/share/man/man1/$page.1.gz" | grep -q "Benchwick $version" ||
    fail "man page $page does not name version $version"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/$page.1.gz" \
    2>"$work/man.err" >/dev/null || true
  if [ -s "$work/man.err" ]; then fail "man $page: $(cat "$work/man.err")"; fi
done

lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
if grep -q '^E:' "$work/lintian"; then fail "lintian reports errors"; fi

[ $status -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $status
