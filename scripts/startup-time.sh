#!/usr/bin/env bash
# Times the editor's start-up: from exec to the window shown with a record, under
# xvfb-run. The editor runs from a folder of its own (a copy of the build's vrkedit and
# board images, a fresh OAK.INI) and ends itself after the first paint of its board
# (VRK_QUIT_AFTER_PAINT). Prints every run's wall and processor time and the medians, in
# milliseconds.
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
    # One run first, unmeasured, so that every measured run finds the files in the cache.
    VRK_QUIT_AFTER_PAINT=1 "$work/vrkedit" "$work/game.vrk" >/dev/null 2>&1
    # Wall time and processor time (user + system) of each run, in milliseconds: on a busy
    # machine the processor time is the steadier figure.
    TIMEFORMAT='%R %U %S'
    for _ in $(seq "$runs"); do
        { time VRK_QUIT_AFTER_PAINT=1 "$work/vrkedit" "$work/game.vrk" >/dev/null 2>&1; } 2>&1
    done | awk '
        { wall[NR] = $1 * 1000; cpu[NR] = ($2 + $3) * 1000
          printf "run %2d: %7.1f ms wall, %7.1f ms processor\n", NR, wall[NR], cpu[NR] }
        function median(a, n,   i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
        END { printf "median of %d runs: %.1f ms wall, %.1f ms processor\n", NR, median(wall, NR), median(cpu, NR) }'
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
