#!/bin/sh
# Builds the .deb from the build tree and checks it as Debian would: lintian (when installed) finds no error, the
# library dependencies came from dpkg-shlibdeps, and the package holds the game, its assets and desktop files.
#   package.sh BUILD_DIR SCRATCH_DIR
set -eu
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" > "$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/pawbeat_*.deb)
fail() { echo "package: $*" >&2; exit 1; }

dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "no library dependencies in $deb (shlibdeps)"
dpkg-deb -c "$deb" > "$scratch/contents.txt"
for file in ./usr/bin/pawbeat ./usr/bin/pawbeat-map ./usr/bin/pawbeat-cdn ./usr/share/pawbeat/Scene/Game.json \
    ./usr/share/applications/app.pawbeat.Pawbeat.desktop ./usr/share/metainfo/app.pawbeat.Pawbeat.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/app.pawbeat.Pawbeat.svg ./usr/share/man/man6/pawbeat.6.gz \
    ./usr/share/doc/pawbeat/copyright; do
  grep -q " $file" "$scratch/contents.txt" || fail "$file is not in the package"
done
if command -v lintian > /dev/null; then
  code=0
  lintian --fail-on error "$deb" > "$scratch/lintian.txt" 2>&1 || code=$?
  grep -v 'running with root privileges' "$scratch/lintian.txt" || true
  [ $code -eq 0 ] || fail "lintian reports errors"
else
  echo "package: lintian not installed, not run"
fi
echo "package: ok ($(du -h "$deb" | cut -f1) $deb)"
