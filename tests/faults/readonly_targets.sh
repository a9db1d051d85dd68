#!/usr/bin/env bash
# A read-only file and a read-only folder are refused with "Permission denied" and left as
# they were. Runs as an ordinary user (as "nobody" when the suite runs as root, since the
# superuser may write anything).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/writers.sh"

ordinary_user_can_run ||
    skip "no ordinary user can run $VRKTOOL (root without setpriv or the user nobody," \
        "or a private build folder)"
make_record "$WORK/in.vrk" 30 1
user=$(as_ordinary_user id -un)
for writer in "${WRITERS[@]}"; do
    name=$(writer_name "$writer")
    file=$(writer_file "$writer")
    out="$WORK/${name// /-}"
    mkdir -p "$out/open" "$out/closed"
    echo "kept" >"$out/open/$file"
    echo "kept" >"$out/closed/$file"
    chmod 444 "$out/open/$file"
    [ "$(id -u)" -ne 0 ] || chown -R "$user" "$out"
    chmod 555 "$out/closed"
    for target in "$out/open/$file" "$out/closed/$file" "$out/closed/new-$file"; do
        expect_refused "$writer" "$target" "Permission denied" as_ordinary_user
    done
    [ "$(cat "$out/open/$file")" = kept ] && [ "$(cat "$out/closed/$file")" = kept ] ||
        fail "$name: a refused file changed"
    [ "$(stat -c %a "$out/open/$file")" = 444 ] ||
        fail "$name: the mode of the read-only file changed"
    [ ! -e "$out/closed/new-$file" ] || fail "$name: a file appeared in the read-only folder"
    expect_no_temporaries "$out/open" "$name"
    chmod 755 "$out/closed"
done
finish
