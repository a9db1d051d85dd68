#!/usr/bin/env bash
# The first creation of the library's index under concurrency: two indexing runs and a
# search started together on a missing index all succeed, every time: one makes the
# layout, the others wait for it and use it.
#
#   library_first_use.sh [--rounds N]   (default 20)
source "$(dirname "$0")/lib.sh"

rounds=20
[ "${1:-}" = "--rounds" ] && rounds=${2:?--rounds needs a number}

mkdir -p "$WORK/games"
for n in 1 2 3; do
    printf '(;GM[1]FF[4]SZ[19]PB[Player %s]PW[Other]C[round robin];B[pd];W[dd])\n' "$n" \
        >"$WORK/games/g$n.sgf"
done

for round in $(seq 1 "$rounds"); do
    db=$WORK/index-$round.db
    "$VRKTOOL" index "$WORK/games" --db "$db" >/dev/null 2>"$WORK/err1" &
    first=$!
    "$VRKTOOL" index "$WORK/games" --db "$db" >/dev/null 2>"$WORK/err2" &
    second=$!
    "$VRKTOOL" search --text robin --db "$db" >/dev/null 2>"$WORK/err3" &
    search=$!
    for job in first second search; do
        if ! wait "${!job}"; then
            n=$([ "$job" = first ] && echo 1 || ([ "$job" = second ] && echo 2 || echo 3))
            fail "round $round: the $job run failed: $(cat "$WORK/err$n")"
        fi
    done
    count=$("$VRKTOOL" search --text robin --db "$db" 2>&1 | wc -l)
    [ "$count" -eq 3 ] || fail "round $round: the index holds $count games, not 3"
    rm -f "$db" "$db-wal" "$db-shm"
done
finish
