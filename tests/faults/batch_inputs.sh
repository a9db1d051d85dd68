#!/usr/bin/env bash
# The batch converter and its inputs: an input is never its own output (by the same name,
# another spelling, a symbolic or a hard link), whatever --force says, and neither is it
# for `convert IN OUT`; folders are read with their sub-folders, whose tree is made again
# under the output folder; nothing to convert is a failure, said so.
source "$(dirname "$0")/lib.sh"

# A collection of two games with an event: converted to native records it becomes one record
# per game (name-1.vrk, name-2.vrk); a record written over it would lose the second game.
collection() {
    printf '(;GM[1]FF[4]SZ[19]EV[Cup]PB[Black A]PW[White A];B[pd];W[dd])\n' >"$1"
    printf '(;GM[1]FF[4]SZ[19]PB[Black B]PW[White B];B[aa])\n' >>"$1"
}

games=$WORK/games
mkdir -p "$games"
collection "$games/col.sgf"
cp "$games/col.sgf" "$WORK/col.orig"

# The folder converted into itself, with --force.
"$VRKTOOL" convert --to sgf "$games" -o "$games" --force >/dev/null 2>"$WORK/err"
status=$?
[ "$status" -ne 0 ] || fail "a folder converted into itself: exit 0"
expect_same "$games/col.sgf" "$WORK/col.orig" "a folder converted into itself"
grep -q "into itself" "$WORK/err" || fail "a folder converted into itself: no message: $(cat "$WORK/err")"
grep -q "nothing was converted" "$WORK/err" ||
    fail "a folder converted into itself: not said that nothing was converted"
expect_no_temporaries "$games" "a folder converted into itself" col.sgf

# The same through another spelling of the folder, a link to the input and a hard link.
"$VRKTOOL" convert --to sgf "$games/" -o "$WORK/./games/../games" --force >/dev/null 2>&1 &&
    fail "another spelling of the folder: exit 0"
expect_same "$games/col.sgf" "$WORK/col.orig" "another spelling of the folder"
for kind in symbolic hard; do
    out=$WORK/out-$kind
    mkdir -p "$out"
    if [ "$kind" = symbolic ]; then
        ln -s "$games/col.sgf" "$out/col.sgf"
    else
        ln "$games/col.sgf" "$out/col.sgf"
    fi
    "$VRKTOOL" convert --to sgf "$games" -o "$out" --force >/dev/null 2>"$WORK/err" &&
        fail "an output that is a $kind link to the input: exit 0"
    expect_same "$games/col.sgf" "$WORK/col.orig" "an output that is a $kind link to the input"
done

# Another input as the output: x.vrk would be written as other/x.sgf, an input of the run.
mkdir -p "$WORK/mixed" "$WORK/other"
collection "$WORK/other/x.sgf"
"$VRKTOOL" convert "$WORK/other/x.sgf" "$WORK/mixed/x.vrk" 2>/dev/null ||
    fail "cannot make a native record to convert"
"$VRKTOOL" convert --to sgf "$WORK/mixed/x.vrk" "$WORK/other/x.sgf" -o "$WORK/other" --force \
    >/dev/null 2>&1 && fail "a record converted over another input: exit 0"
expect_same "$WORK/other/x.sgf" "$WORK/col.orig" "the output over another input"

# convert IN OUT into itself: the same name, another spelling, a link.
ln -s "$games/col.sgf" "$WORK/link.sgf"
for out in "$games/col.sgf" "$WORK/games/../games/col.sgf" "$WORK/link.sgf"; do
    "$VRKTOOL" convert "$games/col.sgf" "$out" >/dev/null 2>"$WORK/err" &&
        fail "convert IN OUT with OUT $out, the same file: exit 0"
    grep -q "into itself" "$WORK/err" || fail "convert into itself ($out): $(cat "$WORK/err")"
    expect_same "$games/col.sgf" "$WORK/col.orig" "convert IN OUT into itself ($out)"
done

# Records only in sub-folders: the tree is made again under the output folder.
tree=$WORK/tree
mkdir -p "$tree/2019" "$tree/2020/autumn"
collection "$tree/2019/a.sgf"
collection "$tree/2020/autumn/b.sgf"
"$VRKTOOL" convert --to vrk "$tree" -o "$WORK/converted" >/dev/null 2>"$WORK/err" ||
    fail "records in sub-folders: $(cat "$WORK/err")"
for record in 2019/a 2020/autumn/b; do
    "$VRKTOOL" dump "$WORK/converted/$record-1.vrk" 2>/dev/null | grep -q '"Black A"' ||
        fail "records in sub-folders: $record-1.vrk missing or wrong"
    "$VRKTOOL" dump "$WORK/converted/$record-2.vrk" 2>/dev/null | grep -q '"Black B"' ||
        fail "records in sub-folders: $record-2.vrk missing or wrong"
done

# Nothing to convert: said so, exit 1, no output folder made.
mkdir -p "$WORK/empty/sub/subsub"
echo "not a record" >"$WORK/empty/sub/notes.txt"
"$VRKTOOL" convert --to vrk "$WORK/empty" -o "$WORK/nothing" >/dev/null 2>"$WORK/err"
status=$?
[ "$status" -eq 1 ] || fail "nothing to convert: exit $status"
grep -q "nothing to convert" "$WORK/err" || fail "nothing to convert: not said: $(cat "$WORK/err")"
[ ! -e "$WORK/nothing" ] || fail "nothing to convert: the output folder was made"

"$VRKTOOL" convert --help | grep -q "sub-folders" || fail "--help does not say that sub-folders are read"
finish
