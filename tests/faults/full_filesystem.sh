#!/usr/bin/env bash
# A full file system: every writer fails with "No space left on device", the old file stays
# as it was and nothing is left beside it; with space again, the same writes succeed.
# Needs a small tmpfs of its own, so it runs as root only.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/writers.sh"

[ "$(id -u)" -eq 0 ] || skip "mounting a small tmpfs needs root"
disk="$WORK/disk"
mkdir "$disk"
mount -t tmpfs -o size=1m,mode=755 vrk-faults "$disk" 2>/dev/null ||
    skip "cannot mount a tmpfs here"
at_exit "umount '$disk'"

make_record "$WORK/in.vrk" 300 2
for writer in "${WRITERS[@]}"; do
    file=$(writer_file "$writer")
    printf 'old %s\r\n' "$file" >"$disk/$file"
    cp "$disk/$file" "$WORK/old-$file"
done
# Fill every block that is left.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
cat /dev/zero >>"$disk/filler" 2>/dev/null

for writer in "${WRITERS[@]}"; do
    name=$(writer_name "$writer")
    file=$(writer_file "$writer")
    run_writer "$writer" "$WORK/in.vrk" "$disk/$file" "$WORK/err"
    code=$?
    [ "$code" -eq 1 ] || fail "$name: exit code $code on a full disk, not 1"
    expected="vrktool: cannot write '$disk/$file': No space left on device"
    [ "$(cat "$WORK/err")" = "$expected" ] ||
        fail "$name: said \"$(cat "$WORK/err")\", not \"$expected\""
    expect_same "$disk/$file" "$WORK/old-$file" "$name on a full disk"
done
expect_no_temporaries "$disk" "on a full disk"

rm "$disk/filler"
for writer in "${WRITERS[@]}"; do
    name=$(writer_name "$writer")
    file=$(writer_file "$writer")
    run_writer "$writer" "$WORK/in.vrk" "$disk/$file" "$WORK/err" ||
        fail "$name: failed with space again: $(cat "$WORK/err")"
    ! cmp -s "$disk/$file" "$WORK/old-$file" || fail "$name: not written with space again"
done
finish
