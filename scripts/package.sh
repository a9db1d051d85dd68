#!/usr/bin/env bash
# Builds the Debian package with CPack into build/package/ (or $BUILD_DIR/package/) and
# prints its path. The package installs the programs, the board images, the translations,
# the desktop entry, the icons, the MIME types and the AppStream file under /usr.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
# What the set-up prints goes to stderr: stdout carries only the package's path.
BUILD_DIR=$build "$top/scripts/setup.sh" >&2
out=$build/package
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "package.sh: no package was made" >&2; exit 1; }
echo "$deb"
