#!/usr/bin/env bash
# Two writers of the same file at once: both succeed, and the file is always exactly one
# of the two new files, never a mixture; no temporary is left.
#
#   concurrent_writers.sh [--rounds N]     (default 20)
source "$(dirname "$0")/lib.sh"

rounds=20
if [ "${1:-}" = "--rounds" ]; then
    rounds=${2:?--rounds needs a number}
fi

# Records of the same size, so that the two writes overlap as much as they can.
make_record "$WORK/a.vrk" 6000 4 0
make_record "$WORK/b.vrk" 6000 4 1
for ext in sgf vrk; do
    mkdir "$WORK/out-$ext"
    "$VRKTOOL" convert "$WORK/a.vrk" "$WORK/expected-a.$ext"
    "$VRKTOOL" convert "$WORK/b.vrk" "$WORK/expected-b.$ext"
    target="$WORK/out-$ext/shared.$ext"
    seen_a=0
    seen_b=0
    for ((i = 1; i <= rounds; i++)); do
        echo "old" >"$target"
        "$VRKTOOL" convert "$WORK/a.vrk" "$target" 2>"$WORK/err-a" &
        pa=$!
        "$VRKTOOL" convert "$WORK/b.vrk" "$target" 2>"$WORK/err-b" &
        pb=$!
        wait "$pa" || fail ".$ext round $i: the first writer failed: $(cat "$WORK/err-a")"
        wait "$pb" || fail ".$ext round $i: the second writer failed: $(cat "$WORK/err-b")"
        if cmp -s "$target" "$WORK/expected-a.$ext"; then
            seen_a=$((seen_a + 1))
        elif cmp -s "$target" "$WORK/expected-b.$ext"; then
            seen_b=$((seen_b + 1))
        else
            fail ".$ext round $i: the file is neither of the two new ones"
        fi
        expect_no_temporaries "$WORK/out-$ext" ".$ext round $i" "shared.$ext"
    done
    echo ".$ext: $rounds rounds, the first writer's file $seen_a times, the second's $seen_b times"
done
finish
