#!/usr/bin/env bash
# Compares the start-up of several builds of the editor, run in turn on one X server (one
# run of each build, then the next round), so that the load of a shared machine falls on
# all of them alike. Each build is timed as scripts/startup-time.sh times it: exec to the
# first paint of the board with a record, the editor ending itself (VRK_QUIT_AFTER_PAINT).
# Prints each build's median wall and processor time in milliseconds and its processor
# time as a share of the first build's.
#
# Usage: scripts/startup-compare.sh RUNS BUILD_DIR... [-- RECORD]
# A build folder needs vrkedit and bmp256/ (an older build whose vrkedit lacks
# VRK_QUIT_AFTER_PAINT never ends: give it that hook first). The record is converted by the
# first build's vrktool from the first game of the SGF test data unless one is given.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--on-screen" ]; then
    work=$2
    runs=$3
    builds=$4
    for ((b = 0; b < builds; b++)); do
        VRK_QUIT_AFTER_PAINT=1 "$work/$b/vrkedit" "$work/game.vrk" >/dev/null 2>&1
    done
    TIMEFORMAT='%R %U %S'
    for ((r = 0; r < runs; r++)); do
        for ((b = 0; b < builds; b++)); do
            t=$({ time VRK_QUIT_AFTER_PAINT=1 "$work/$b/vrkedit" "$work/game.vrk" >/dev/null 2>&1; } 2>&1)
            echo "$b $t"
        done
    done
    exit 0
fi

runs=${1:?usage: startup-compare.sh RUNS BUILD_DIR... [-- RECORD]}
shift
dirs=()
record=
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
        record=${2:-}
        break
    fi
    dirs+=("$1")
    shift
done
[ ${#dirs[@]} -gt 0 ] || { echo "startup-compare: no build folder given" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in "${!dirs[@]}"; do
    d=${dirs[$i]}
    [ -x "$d/vrkedit" ] && [ -d "$d/bmp256" ] || { echo "startup-compare: $d lacks vrkedit or bmp256/" >&2; exit 1; }
    mkdir "$work/$i"
    cp "$d/vrkedit" "$work/$i/"
    cp -r "$d/bmp256" "$work/$i/"
    printf '[VRK Editor]\r\nWin01=0,0,900,640,0\r\nPrintNumber=1\r\n' >"$work/$i/OAK.INI"
done
if [ -n "$record" ]; then
    cp "$record" "$work/game.vrk"
else
    "${dirs[0]}/vrktool" convert "$top/tests/data/sgf/sabaki/complex.sgf" "$work/game.vrk" 2>/dev/null
fi

xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-screen "$work" "$runs" "${#dirs[@]}" | awk -v names="${dirs[*]}" '
    { n[$1]++; wall[$1, n[$1]] = $2 * 1000; cpu[$1, n[$1]] = ($3 + $4) * 1000 }
    function median(a, k, m,   i, j, t, v) {
        for (i = 1; i <= m; i++) v[i] = a[k, i]
        for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2 }
    END {
        split(names, name, " ")
        for (k = 0; k in n; k++) {
            c = median(cpu, k, n[k])
            if (k == 0) first = c
            printf "%s: median of %d runs: %.1f ms wall, %.1f ms processor (%.0f %% of the first)\n",
                   name[k + 1], n[k], median(wall, k, n[k]), c, 100 * c / first
        }
    }'
