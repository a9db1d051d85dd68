#!/usr/bin/env bash
# Huge texts of characters that the record's character set (CP932) cannot hold: 960,000 of
# them in one comment are imported, kept as references and read back as they were, in
# seconds (the converter once took 26 µs a character, 25 s in all; the
# benchmark bench_sgf measures it, this only catches a freeze).
source "$(dirname "$0")/lib.sh"

# One comment of 960,000 characters: é and Hangul syllables in turn.
awk 'BEGIN {
    printf "(;GM[1]FF[4]CA[UTF-8]SZ[19];B[pd]C["
    for (i = 0; i < 480000; i++) {
        printf "\303\251\352\260\200"
    }
    printf "])\n"
}' >"$WORK/huge.sgf"
timeout 15 "$VRKTOOL" convert "$WORK/huge.sgf" "$WORK/huge.vrk" 2>"$WORK/err"
status=$?
[ "$status" -ne 124 ] || fail "importing 960,000 characters beyond CP932 took over 15 s"
[ "$status" -eq 0 ] || [ "$status" -eq 124 ] || fail "importing them failed: $(cat "$WORK/err")"
grep -q "960000" "$WORK/err" || fail "the warning does not count them: $(cat "$WORK/err")"
if [ "$status" -eq 0 ]; then
    timeout 15 "$VRKTOOL" convert "$WORK/huge.vrk" "$WORK/back.sgf" 2>"$WORK/err" ||
        fail "exporting them again failed or took over 15 s: $(cat "$WORK/err")"
    grep -c "é가" "$WORK/back.sgf" >/dev/null || fail "the characters did not come back"
    [ "$(grep -o 'é가' "$WORK/back.sgf" | wc -l)" -eq 480000 ] ||
        fail "not all 960,000 characters came back"
fi
finish
