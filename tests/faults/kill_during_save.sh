#!/usr/bin/env bash
# A save killed (SIGKILL) at a random moment: the target is always the old file or the
# whole new one, and the next save of the same file leaves no temporary behind.
#
#   kill_during_save.sh [--iterations N]     (default 20 per kind of file; hundreds for a long run)
source "$(dirname "$0")/lib.sh"

iterations=20
if [ "${1:-}" = "--iterations" ]; then
    iterations=${2:?--iterations needs a number}
fi

make_record "$WORK/in.vrk" 10000 6
kills=0
leftovers=0
for ext in vrk sgf; do
    out="$WORK/out-$ext"
    mkdir "$out"
    make_record "$WORK/old.$ext" 3
    "$VRKTOOL" convert "$WORK/in.vrk" "$WORK/new.$ext" || fail "convert to .$ext"
    # How long a whole run takes, so that the kills spread over all of it.
    start=$(date +%s%N)
    "$VRKTOOL" convert "$WORK/in.vrk" "$out/timing.$ext"
    span_us=$((($(date +%s%N) - start) / 1000 + 1))
    rm -f "$out/timing.$ext"

    target="$out/game.$ext"
    for ((i = 1; i <= iterations; i++)); do
        cp "$WORK/old.$ext" "$target"
        "$VRKTOOL" convert "$WORK/in.vrk" "$target" &
        pid=$!
        delay_us=$(((RANDOM * 32768 + RANDOM) % span_us))
        sleep "$(printf '0.%06d' "$delay_us")"
        if kill -KILL "$pid" 2>/dev/null; then
            kills=$((kills + 1))
        fi
        wait "$pid" 2>/dev/null
        if ! cmp -s "$target" "$WORK/old.$ext" && ! cmp -s "$target" "$WORK/new.$ext"; then
            fail ".$ext, kill after ${delay_us} us: the target is neither the old nor the new file"
        fi
        [ -z "$(temporaries "$out")" ] || leftovers=$((leftovers + 1))
        # The next save of the same file cleans up after the killed one.
        "$VRKTOOL" convert "$WORK/in.vrk" "$target" || fail ".$ext: the save after a kill failed"
        expect_same "$target" "$WORK/new.$ext" ".$ext: the save after a kill"
        expect_no_temporaries "$out" ".$ext: the save after a kill" "game.$ext"
    done
done
echo "$((2 * iterations)) saves, $kills killed while running," \
    "$leftovers left a temporary until the next save"
finish
