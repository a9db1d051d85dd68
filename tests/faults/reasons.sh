#!/usr/bin/env bash
# A file that cannot be reached is reported with the system's own reason, for reading and
# for writing: a loop of links, an over-long name, a folder without search permission (as
# an ordinary user) are not "No such file or directory".
source "$(dirname "$0")/lib.sh"

make_record "$WORK/in.vrk" 3
ln -s "$WORK/loop2.vrk" "$WORK/loop1.vrk"
ln -s "$WORK/loop1.vrk" "$WORK/loop2.vrk"
long="$WORK/$(printf 'n%.0s' {1..300}).vrk"

# check REASON COMMAND...: the command fails with exit code 1 and the one line
# "vrktool: cannot read|write 'FILE': REASON".
check() {
    local reason=$1 verb=$2 file=$3
    shift 3
    "$@" >/dev/null 2>"$WORK/err"
    local code=$?
    [ "$code" -eq 1 ] || fail "$*: exit code $code, not 1"
    local expected="vrktool: cannot $verb '$file': $reason"
    [ "$(cat "$WORK/err")" = "$expected" ] ||
        fail "$*: said \"$(cat "$WORK/err")\", not \"$expected\""
}

check "Too many levels of symbolic links" read "$WORK/loop1.vrk" "$VRKTOOL" text "$WORK/loop1.vrk"
check "File name too long" read "$long" "$VRKTOOL" text "$long"
check "Too many levels of symbolic links" write "$WORK/loop1.vrk" \
    "$VRKTOOL" convert "$WORK/in.vrk" "$WORK/loop1.vrk"
check "File name too long" write "$long" "$VRKTOOL" convert "$WORK/in.vrk" "$long"
check "No such file or directory" read "$WORK/absent.vrk" "$VRKTOOL" text "$WORK/absent.vrk"
check "No such file or directory" write "$WORK/absent/out.sgf" \
    "$VRKTOOL" convert "$WORK/in.vrk" "$WORK/absent/out.sgf"

if ordinary_user_can_run; then
    mkdir "$WORK/private"
    cp "$WORK/in.vrk" "$WORK/private/in.vrk"
    chmod 600 "$WORK/private"
    at_exit "chmod 700 '$WORK/private'"
    check "Permission denied" read "$WORK/private/in.vrk" \
        as_ordinary_user "$VRKTOOL" text "$WORK/private/in.vrk"
    check "Permission denied" write "$WORK/private/out.sgf" \
        as_ordinary_user "$VRKTOOL" convert "$WORK/in.vrk" "$WORK/private/out.sgf"
else
    echo "note: no ordinary user can run vrktool; the unsearchable folder is not tried"
fi
finish
