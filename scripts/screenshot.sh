#!/usr/bin/env bash
# Makes docs/screenshot.png: builds the editor, starts it on a virtual screen (xvfb-run)
# with a real game, goes to a move with a comment by the keys a user would press, points
# the mouse at the board, and takes a picture of the window.
#
# The editor runs from a folder of its own with a fresh OAK.INI, so the picture does not
# depend on the settings of earlier runs. BUILD_DIR chooses the build folder as for
# scripts/setup.sh; the first argument another output file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

if [ "${1:-}" = "--on-screen" ]; then
    # Second half, on the virtual screen: $2 is the work folder, $3 the picture.
    work=$2
    out=$3
    "$work/vrkedit" "$work/game1.vrk" &
    editor=$!
    trap 'kill "$editor" 2>/dev/null || true' EXIT
    win=$(xdotool search --sync --onlyvisible --class vrkedit | head -n 1)
    sleep 1
    # A click gives the board the keys (in View mode it plays nothing); Home goes to the
    # start, twelve times Page Down to move 120, which has a comment.
    xdotool mousemove --window "$win" 300 300 click 1
    xdotool key --window "$win" --delay 50 Home
    for _ in $(seq 12); do
        xdotool key --window "$win" --delay 50 Page_Down
    done
    # The point under the mouse shows in the status bar.
    xdotool mousemove --window "$win" 395 250
    sleep 1
    import -window "$win" "$out"
    exit 0
fi

out=$(realpath -m "${1:-$top/docs/screenshot.png}")
BUILD_DIR=$build "$top/scripts/setup.sh" vrkedit vrktool

. "$top/scripts/packages.sh"
install_missing xdotool imagemagick

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/vrkedit" "$work/"
cp -r "$build/bmp256" "$work/"
# 900 x 640 at the top-left corner, move numbers on.
printf '[VRK Editor]\r\nWin01=0,0,900,640,0\r\nPrintNumber=1\r\n' >"$work/OAK.INI"

# The first game of the 2016 match of Lee Sedol and AlphaGo, from the test data, with the
# players, the event and the result that the file leaves out. Converted to a native record
# first, so that the editor has no import notes to show.
sed -e '1s/;FF\[4\]/;FF[4]PB[Lee Sedol]BR[9p]PW[AlphaGo]WR[]EV[DeepMind Challenge]GN[Game 1]/' \
    -e '1s/BR\[8d\]WR\[8d\]//' -e '1s/RE\[?\]/RE[W+R]/' \
    "$top/tests/data/sgf/sabaki/complex.sgf" >"$work/game1.sgf"
"$build/vrktool" convert "$work/game1.sgf" "$work/game1.vrk" 2>/dev/null

mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-screen "$work" "$out"
echo "Wrote $out"
