#!/usr/bin/env bash
# Unpacks the Debian package (scripts/package.sh) into a scratch root, as dpkg would lay
# it out, and starts both programs from there: vrktool --version, and the editor without a
# screen (the offscreen platform) with a record, which must still be running after a few
# seconds. The user's folders point into the scratch root, so nothing of this machine's
# settings is read or written.
#
#   scripts/check_package.sh PACKAGE.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

dpkg-deb --info "$deb" >/dev/null
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
for f in vrkedit vrktool; do
    [ -x "$bin/$f" ] || { echo "check_package: $f is not in the package's /usr/bin" >&2; exit 1; }
done

export HOME=$root/home XDG_CONFIG_HOME=$root/home/.config XDG_DATA_HOME=$root/home/.local/share
export XDG_RUNTIME_DIR=$root/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

version=$("$bin/vrktool" --version)
echo "check_package: $version"

cp "$top/tests/data/record/full.vrk" "$root/game.vrk"
set +e
QT_QPA_PLATFORM=offscreen timeout 4 "$bin/vrkedit" "$root/game.vrk" 2>"$root/editor.err"
rc=$?
set -e
if [ "$rc" -ne 124 ]; then
    echo "check_package: vrkedit ended by itself with code $rc:" >&2
    cat "$root/editor.err" >&2
    exit 1
fi
# Installed, it keeps its settings and data in the user's folders, never in /usr/bin.
[ -d "$XDG_DATA_HOME/vrkedit/sys001" ] ||
    { echo "check_package: the data folder was not made in the user's data folder" >&2; exit 1; }
if find "$root/usr" -name OAK.INI | grep -q .; then
    echo "check_package: OAK.INI was written into the install tree" >&2
    exit 1
fi
echo "check_package: the package's vrkedit started headless from $(basename "$deb")"
