#!/usr/bin/env bash
# What the target is: a link is written through to the file it names; the mode of an
# existing file is kept; a FIFO, a device or a folder is refused with the reason, left as
# it was, and nothing is left beside it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/writers.sh"

make_record "$WORK/in.vrk" 30 1
mkfifo "$WORK/fifo"
mkdir "$WORK/folder"
device=""
if [ "$(id -u)" -eq 0 ] && mknod "$WORK/null" c 1 3 2>/dev/null; then
    device="$WORK/null"
else
    echo "note: no device node of our own (not root, or mknod not allowed); devices not tried"
fi

for writer in "${WRITERS[@]}"; do
    name=$(writer_name "$writer")
    file=$(writer_file "$writer")
    out="$WORK/${name// /-}"
    mkdir -p "$out/real"

    # A link (relative, through a second link) to an existing file of mode 600.
    echo "old" >"$out/real/$file"
    chmod 600 "$out/real/$file"
    ln -s "real/$file" "$out/link1"
    ln -s "$out/link1" "$out/$file"
    run_writer "$writer" "$WORK/in.vrk" "$out/$file" "$WORK/err" ||
        fail "$name: writing through a link failed: $(cat "$WORK/err")"
    [ -L "$out/$file" ] && [ -L "$out/link1" ] || fail "$name: a link was replaced"
    ! cmp -s "$out/real/$file" <(echo old) || fail "$name: the file behind the link is unchanged"
    [ "$(stat -c %a "$out/real/$file")" = 600 ] ||
        fail "$name: mode 600 became $(stat -c %a "$out/real/$file")"
    expect_no_temporaries "$out/real" "$name through a link"

    # Special files.
    for target in "$WORK/fifo" "$WORK/folder" $device; do
        reason="not a regular file"
        [ "$target" = "$WORK/folder" ] && reason="Is a directory"
        expect_refused "$writer" "$target" "$reason" timeout 20
    done
    [ -p "$WORK/fifo" ] || fail "$name: the FIFO was replaced"
    [ -d "$WORK/folder" ] && [ -z "$(ls -A "$WORK/folder")" ] || fail "$name: the folder changed"
    [ -z "$device" ] || [ -c "$device" ] || fail "$name: the device was replaced"
    expect_no_temporaries "$WORK" "$name beside the special files"
done
finish
