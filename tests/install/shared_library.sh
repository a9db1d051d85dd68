#!/usr/bin/env bash
# The installed programs share one library and write nothing beside themselves.
#
# Installs the build tree into a scratch prefix (as the package lays it out under /usr),
# then, as root and as an ordinary user ("nobody" when the tests run as root; the user
# running them otherwise, with the root half skipped and said so), starts the editor and
# vrktool from that prefix with a home folder of their own:
#   - the editor keeps OAK.INI in the user's configuration folder and makes its data folder
#     in the user's data folder;
#   - vrktool index puts the library's index into that same data folder (the editor's
#     library opens "library.db" there), and vrktool search finds the game indexed;
#   - with XDG_DATA_HOME set, both follow it;
#   - nothing is written into the prefix, though root may write there.
#
#   shared_library.sh BUILD_DIR RECORD
set -euo pipefail
build=$1
record=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
stamp=$scratch/installed
touch "$stamp"
sleep 1  # a file written from here on is newer than the stamp

fail() {
    echo "shared_library: $*" >&2
    exit 1
}

# as USER COMMAND...: runs COMMAND as USER ("self" is the user running the test).
as() {
    local user=$1
    shift
    if [ "$user" = self ]; then
        "$@"
    else
        setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "$@"
    fi
}

# check USER NAME [XDG_DATA_HOME]: the whole round for one user, in a home of its own.
check() {
    local user=$1 name=$2 xdg_data=${3:-}
    local home=$scratch/home-$name
    mkdir -p "$home/games"
    cp "$record" "$home/games/game.vrk"
    [ "$user" = self ] || chown -R "$user" "$home"
    local data=${xdg_data:-$home/.local/share}/vrkedit/sys001
    local env=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen
               XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8)
    [ -z "$xdg_data" ] || env+=(XDG_DATA_HOME="$xdg_data")
    mkdir -p "$home/run" && chmod 700 "$home/run"
    [ "$user" = self ] || chown "$user" "$home/run"

    # The editor, ended after its first paint.
    local rc=0
    as "$user" "${env[@]}" VRK_QUIT_AFTER_PAINT=1 timeout 60 "$prefix/bin/vrkedit" \
        "$home/games/game.vrk" >"$scratch/editor.out" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || fail "$name: the editor ended with $rc: $(cat "$scratch/editor.out")"
    [ -d "$data" ] || fail "$name: the editor made no data folder $data"
    [ -f "$home/.config/vrkedit/OAK.INI" ] || fail "$name: no OAK.INI in the configuration folder"

    # vrktool: its index is library.db in the editor's data folder.
    as "$user" "${env[@]}" "$prefix/bin/vrktool" index "$home/games" >"$scratch/index.out" 2>&1 ||
        fail "$name: vrktool index failed: $(cat "$scratch/index.out")"
    [ -f "$data/library.db" ] || fail "$name: vrktool's index is not $data/library.db"
    local found
    found=$(as "$user" "${env[@]}" "$prefix/bin/vrktool" search 2>&1) ||
        fail "$name: vrktool search failed: $found"
    case "$found" in
    "$home/games/game.vrk"*) ;;
    *) fail "$name: vrktool search does not find the indexed game: $found" ;;
    esac
    echo "shared_library: $name: editor and vrktool share $data/library.db"
}

if [ "$(id -u)" -eq 0 ]; then
    check self root
    check self root-xdg "$scratch/home-root-xdg/xdg-data"
    if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
        check nobody nobody
        check nobody nobody-xdg "$scratch/home-nobody-xdg/xdg-data"
    else
        echo "shared_library: skipped the ordinary user: no setpriv or no user nobody"
    fi
else
    echo "shared_library: skipped the round as root: the tests do not run as root"
    check self user
    check self user-xdg "$scratch/home-user-xdg/xdg-data"
fi

written=$(find "$prefix" -newer "$stamp" \( -type f -o -type d \) -print)
[ -z "$written" ] || fail "written into the install prefix: $written"
echo "shared_library: nothing was written into the prefix"
