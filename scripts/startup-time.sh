#!/usr/bin/env bash
# Times the editor's start-up: from exec to the window shown with a record, under
# xvfb-run. The editor runs from a folder of its own (a copy of the build's vrkedit and
# board images, a fresh OAK.INI) and ends itself after the first paint of its board
# (VRK_QUIT_AFTER_PAINT). Prints every run's time and the median, in milliseconds.
#
# Usage: scripts/startup-time.sh [RUNS] [RECORD]; BUILD_DIR chooses the build folder.
# The default record is the first game of the SGF test data, converted to a native record.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
runs=${1:-20}

if [ "${1:-}" = "--on-screen" ]; then
    work=$2
    runs=$3
    times=()
    # One run first, unmeasured, so that every measured run finds the files in the cache.
    VRK_QUIT_AFTER_PAINT=1 "$work/vrkedit" "$work/game.vrk" >/dev/null 2>&1
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        VRK_QUIT_AFTER_PAINT=1 "$work/vrkedit" "$work/game.vrk" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '
        { t[NR] = $1; printf "run %2d: %7.1f ms\n", NR, $1 / 1000 }
        END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2;
              printf "median of %d runs (sorted above): %.1f ms\n", NR, m / 1000 }'
    exit 0
fi

for f in vrkedit vrktool bmp256; do
    [ -e "$build/$f" ] || { echo "startup-time: $build/$f is missing; build first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/vrkedit" "$work/"
cp -r "$build/bmp256" "$work/"
printf '[VRK Editor]\r\nWin01=0,0,900,640,0\r\nPrintNumber=1\r\n' >"$work/OAK.INI"
if [ -n "${2:-}" ]; then
    cp "$2" "$work/game.vrk"
else
    "$build/vrktool" convert "$top/tests/data/sgf/sabaki/complex.sgf" "$work/game.vrk" 2>/dev/null
fi
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-screen "$work" "$runs"
