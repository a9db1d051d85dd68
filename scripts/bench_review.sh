#!/usr/bin/env bash
# Times `vrktool review` of a 250-move 19x19 game with GNU Go at level 1, one engine per
# core, and prints the wall time, the processor time and how busy the cores were.
#
#   scripts/bench_review.sh [JOBS]     JOBS engines at once (default: the number of cores)
#
# The game is one of GNU Go against itself (level 1, seed 1), 250 moves (played on to the
# clean-up of dead stones, then filled with legal moves, where it would end sooner); it is made once and
# kept in the build folder. BUILD_DIR names another build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
jobs=${1:-$(nproc)}
BUILD_DIR=$build "$top/scripts/setup.sh" vrktool >/dev/null

gnugo=$(command -v gnugo || echo /usr/games/gnugo)
game=$build/bench-review-250.sgf
if [ ! -s "$game" ]; then
    echo "making the 250-move game (GNU Go plays both sides, about a minute) ..." >&2
    coproc engine { "$gnugo" --mode gtp --level 1 --seed 1; }
    ask() {
        printf '%s\n' "$1" >&"${engine[1]}"
        local line answer=""
        while IFS= read -r line <&"${engine[0]}"; do
            [ -z "$line" ] && break
            answer+="$line"
        done
        printf '%s' "${answer#= }"
    }
    ask "boardsize 19" >/dev/null
    ask "komi 6.5" >/dev/null
    sgf="(;GM[1]FF[4]SZ[19]KM[6.5]PB[GNU Go]PW[GNU Go]"
    color=B
    for ((n = 1; n <= 250; n++)); do
        vertex=$(ask "genmove $color")
        if [ "$vertex" = PASS ]; then
            # Past the end of the game: take the pass back and let GNU Go capture the dead
            # stones and fill the neutral points, as a server's clean-up phase does.
            ask undo >/dev/null
            vertex=$(ask "kgs-genmove_cleanup $color")
        fi
        if [ "$vertex" = PASS ]; then
            # Nothing is left to play: any legal move fills the count (the first one).
            ask undo >/dev/null
            legal=$(ask "all_legal $color")
            vertex=${legal%% *}
            [ -n "$vertex" ] && ask "play $color $vertex" >/dev/null || vertex=PASS
        fi
        if [[ $vertex =~ ^([A-T])([0-9]+)$ ]]; then
            col=$(expr index ABCDEFGHJKLMNOPQRST "${BASH_REMATCH[1]}")
            row=$((19 - BASH_REMATCH[2]))
            point=$(printf '%s%s' "$(printf "\\$(printf '%03o' $((96 + col)))")" \
                "$(printf "\\$(printf '%03o' $((97 + row)))")")
        else
            point=""  # a pass
        fi
        sgf+=";$color[$point]"
        [ "$color" = B ] && color=W || color=B
    done
    ask quit >/dev/null || true
    echo "$sgf)" >"$game"
fi

out=$(mktemp --suffix=.sgf)
trap 'rm -f "$out"' EXIT
moves=$(grep -o ';[BW]\[' "$game" | wc -l)
start=$(date +%s.%N)
cpu_before=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
TIMEFORMAT='%R %U %S'
times=$( { time "$build/vrktool" review "$game" --jobs "$jobs" -o "$out" >/dev/null 2>&1; } 2>&1 )
read -r wall user sys <<<"$times"
reviewed=$(grep -o 'VRKR\[' "$out" | wc -l || true)
echo "game: $moves moves, $reviewed positions reviewed by $jobs GNU Go processes (level 1)"
awk -v w="$wall" -v u="$user" -v s="$sys" -v j="$jobs" -v n="$reviewed" 'BEGIN {
    printf "wall %.1f s (goal: under 60 s), engines and tool %.1f s of processor time\n", w, u + s
    printf "cores busy: %.0f%% of %d; %.0f ms per position\n", 100 * (u + s) / w / j, j, 1000 * w / n
}'
