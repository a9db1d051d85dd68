#!/usr/bin/env bash
# Searches of the library that were answered wrongly: short words of any script in another
# letter case (found through the same case folding as longer words), and long queries
# (hundreds of words: at most 100 different words are looked for, duplicates count once;
# more is the user's error, never a broken index, and is said at once).
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/games"
printf '(;GM[1]FF[4]CA[UTF-8]SZ[19]PB[ÉLAN ΩM]PW[ÀB]GN[Σοφός]C[Été à Paris];B[pd])\n' \
    >"$WORK/games/accents.sgf"
printf '(;GM[1]FF[4]CA[UTF-8]SZ[19]PB[Lee Sedol]PW[AlphaGo]C[move 37];B[pd])\n' \
    >"$WORK/games/ascii.sgf"
db=$WORK/library.db
"$VRKTOOL" index "$WORK/games" --db "$db" >/dev/null 2>"$WORK/err" ||
    fail "indexing failed: $(cat "$WORK/err")"

# found WORDS EXPECTED: the search for WORDS finds EXPECTED games.
found() {
    local count
    count=$("$VRKTOOL" search --text "$1" --db "$db" 2>"$WORK/err" | wc -l)
    [ "$count" -eq "$2" ] || fail "'$1' found $count games, not $2 $(cat "$WORK/err")"
}
# Short words in the other case, of one and two characters, and longer ones for comparison.
for words in él ωm àb é É ÉT Ω σ ΣΟ ÉLAN élan ΣΟΦΌΣ ÀB "àb él" LEE "lee ALPHAgo"; do
    found "$words" 1
done
found "é lee" 0
"$VRKTOOL" search --player "àb" --db "$db" | grep -q accents.sgf ||
    fail "the player 'àb' is not found as 'ÀB'"

# Long queries: 500 short words are refused as the user's error, not the index's.
words=$(for a in a b c d e f g h i j k l m n o p q r s t; do
    for b in a b c d e f g h i j k l m n o p q r s t u v w x y; do printf '%s%s ' $a $b; done
done)
timeout 20 "$VRKTOOL" search --text "$words" --db "$db" >/dev/null 2>"$WORK/err"
status=$?
[ "$status" -eq 2 ] || fail "500 short words: exit $status, not 2 (a usage error)"
grep -q "at most 100" "$WORK/err" || fail "500 short words: $(cat "$WORK/err")"
grep -q "index" "$WORK/err" && fail "500 short words blamed on the index: $(cat "$WORK/err")"
# 15,000 different words: refused as quickly.
words=$(seq -f 'w%g' 1 15000 | tr '\n' ' ')
timeout 20 "$VRKTOOL" search --text "$words" --db "$db" >/dev/null 2>"$WORK/err"
status=$?
[ "$status" -eq 2 ] || fail "15,000 different words: exit $status, not 2: $(cat "$WORK/err")"
# 1,600 words that are 2 words in several cases count as 2.
words=$(for n in $(seq 1 400); do printf 'LEE lee Sedol SEDOL '; done)
timeout 20 "$VRKTOOL" search --text "$words" --db "$db" >"$WORK/out" 2>"$WORK/err" ||
    fail "1,600 words of two different ones: $(cat "$WORK/err")"
[ "$(wc -l <"$WORK/out")" -eq 1 ] || fail "1,600 words of two different ones: wrong games"
# 100 different words of three characters and more run (through the full-text index).
words=$(for n in $(seq 100 199); do printf 'w%s ' "$n"; done)
timeout 20 "$VRKTOOL" search --text "$words" --db "$db" >/dev/null 2>"$WORK/err" ||
    fail "100 different words: $(cat "$WORK/err")"
finish
