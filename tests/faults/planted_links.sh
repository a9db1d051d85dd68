#!/usr/bin/env bash
# Links planted where a writer might put its temporary file (the fixed names of earlier
# versions, the slot and random names of the present scheme) are never followed nor
# removed. A stale temporary in the slot is removed, which shows that the shared writer did
# the work.
# (The random names themselves are attacked in-process by test_fault_writers.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/writers.sh"

make_record "$WORK/in.vrk" 30 1
for writer in "${WRITERS[@]}"; do
    name=$(writer_name "$writer")
    file=$(writer_file "$writer")
    out="$WORK/${name// /-}"
    mkdir -p "$out"
    echo "victim" >"$WORK/victim"
    planted=("$file.vrktool-tmp" ".$file.tmp" ".$file.AAAAAAAA.tmp" ".$file.zzzzzzzz.tmp")
    stale=".$file.00000000.tmp"
    for p in "${planted[@]}"; do
        ln -s "$WORK/victim" "$out/$p"
    done
    ln -s "$WORK/absent" "$out/.$file.Dangling.tmp"
    echo "stale" >"$out/$stale"

    run_writer "$writer" "$WORK/in.vrk" "$out/$file" "$WORK/err" ||
        fail "$name: the writer failed: $(cat "$WORK/err")"
    [ -f "$out/$file" ] && [ ! -L "$out/$file" ] && [ -s "$out/$file" ] ||
        fail "$name: no output file"
    [ "$(cat "$WORK/victim")" = "victim" ] || fail "$name: the file behind a planted link changed"
    [ ! -e "$WORK/absent" ] || fail "$name: a dangling planted link was written through"
    rm -f "$WORK/absent"
    for p in "${planted[@]}" ".$file.Dangling.tmp"; do
        [ -L "$out/$p" ] || fail "$name: the planted link $p was removed or replaced"
    done
    [ ! -e "$out/$stale" ] || fail "$name: the stale temporary was left"
    # With the slot taken by a planted link, the writer still does not follow it.
    ln -s "$WORK/victim" "$out/$stale"
    run_writer "$writer" "$WORK/in.vrk" "$out/$file" "$WORK/err" ||
        fail "$name: the writer failed with a link in the slot: $(cat "$WORK/err")"
    [ "$(cat "$WORK/victim")" = "victim" ] || fail "$name: the file behind the slot's link changed"
    [ -L "$out/$stale" ] || fail "$name: the link in the slot was removed or replaced"
done
finish
