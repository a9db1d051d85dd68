#!/usr/bin/env bash
# Links planted where a writer might put its temporary file (the fixed names of earlier
# versions and names of the present scheme) are never followed nor removed; a stale
# temporary of the target is removed, which shows that the shared writer did the work.
# (The random names themselves are attacked in-process by test_fault_writers.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/writers.sh"

make_record "$WORK/in.vrk" 30 1
for spec in "${WRITERS[@]}"; do
    name=$(writer_name "$spec")
    file=$(writer_file "$spec")
    out="$WORK/${name// /-}"
    mkdir -p "$out"
    echo "victim" >"$WORK/victim"
    planted=("$file.vrktool-tmp" ".$file.tmp" ".$file.AAAAAAAA.tmp" ".$file.zzzzzzzz.tmp")
    for p in "${planted[@]}"; do
        ln -s "$WORK/victim" "$out/$p"
    done
    ln -s "$WORK/absent" "$out/.$file.Dangling.tmp"
    echo "stale" >"$out/.$file.Stale001.tmp"

    run_writer "$spec" "$WORK/in.vrk" "$out/$file" "$WORK/err" ||
        fail "$name: the writer failed: $(cat "$WORK/err")"
    [ -f "$out/$file" ] && [ ! -L "$out/$file" ] && [ -s "$out/$file" ] ||
        fail "$name: no output file"
    [ "$(cat "$WORK/victim")" = "victim" ] || fail "$name: the file behind a planted link changed"
    [ ! -e "$WORK/absent" ] || fail "$name: a dangling planted link was written through"
    rm -f "$WORK/absent"
    for p in "${planted[@]}" ".$file.Dangling.tmp"; do
        [ -L "$out/$p" ] || fail "$name: the planted link $p was removed or replaced"
    done
    [ ! -e "$out/.$file.Stale001.tmp" ] || fail "$name: the stale temporary was left"
done
finish
