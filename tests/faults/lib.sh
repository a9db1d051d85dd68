# Helpers of the fault cases, sourced by each case script (see README.md in this folder).
#
# The case runs in a fresh folder $WORK, removed at exit. VRKTOOL names the program under
# test (CTest sets it). A case ends with exit 0 when all held, exit 1 after at least one
# failed check (each printed with "FAIL:"), exit 77 (skipped) with a line saying why.

set -u
: "${VRKTOOL:?VRKTOOL must name the vrktool program}"
WORK=$(mktemp -d -t vrk_faults.XXXXXX)
chmod 755 "$WORK"
FAILURES=0
CLEANUP=()
cleanup() {
    local c
    for c in "${CLEANUP[@]}"; do
        eval "$c" || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

# at_exit COMMAND: runs COMMAND (a text for eval) before the work folder is removed.
at_exit() { CLEANUP=("$1" "${CLEANUP[@]}"); }

# skip REASON: ends the case as skipped.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# fail TEXT: counts a failed check; the case goes on.
fail() {
    echo "FAIL: $*"
    FAILURES=$((FAILURES + 1))
}

# finish: ends the case with its verdict.
finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "$FAILURES check(s) failed"
        exit 1
    fi
    echo "all checks held"
    exit 0
}

# expect_same FILE EXPECTED_FILE WHAT: FILE has exactly the bytes of EXPECTED_FILE.
expect_same() {
    cmp -s "$1" "$2" || fail "$3: $1 differs from $2"
}

# temporaries DIR: the temporary files of the writer's naming scheme in DIR, one a line.
temporaries() {
    find "$1" -maxdepth 1 -name '.*.tmp' -printf '%f\n' |
        grep -E '^\..+\.[A-Za-z0-9]{8}\.tmp$' || true
}

# expect_no_temporaries DIR WHAT [NAME...]: DIR holds no temporary of the writer's naming
# scheme, and, when NAMEs are given, nothing but those names.
expect_no_temporaries() {
    local dir=$1 what=$2 left
    shift 2
    left=$(temporaries "$dir")
    [ -z "$left" ] || fail "$what: temporaries left in $dir: $(echo $left)"
    if [ $# -gt 0 ]; then
        left=$(ls -A "$dir" | grep -vxF "$(printf '%s\n' "$@")")
        [ -z "$left" ] || fail "$what: other files left in $dir: $(echo $left)"
    fi
}

# make_record FILE MOVES [COMMENT_LINES] [SHIFT]: a native record with MOVES moves, each
# with a comment of COMMENT_LINES lines (default 0), so that the size of a save can be
# chosen; records of another SHIFT (default 0) have other moves.
make_record() {
    awk -v moves="$2" -v lines="${3:-0}" -v shift="${4:-0}" 'BEGIN {
        ORS = "\r\n"
        print "[Header]"; print "Ver=VRK3,200"; print "Size=19"; print "[Data]"
        for (n = 1; n <= moves; n++) {
            x = 65 + (n * 7 + shift) % 19
            y = 65 + (n * 11) % 19
            printf "%c%c,%s,%d,0\r\n", x, y, (n % 2 ? "B1" : "W1"), n
        }
        if (lines > 0) {
            print "[Figure]"
            for (n = 1; n <= moves; n++) {
                printf ".Text,%d\r\n", n
                for (k = 0; k < lines; k++) {
                    printf "comment %d of move %d, long enough to weigh\r\n", k, n
                }
                print ".EndText"
            }
        }
    }' > "$1"
}

# as_ordinary_user COMMAND...: runs COMMAND as an ordinary user: directly when the case
# does not run as root, else as "nobody" (returns 77 when that is not possible).
as_ordinary_user() {
    if [ "$(id -u)" -ne 0 ]; then
        "$@"
    elif command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
        setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"
    else
        return 77
    fi
}

# ordinary_user_can_run: vrktool can be run as an ordinary user (a build folder under a
# private home folder cannot, for "nobody").
ordinary_user_can_run() {
    as_ordinary_user "$VRKTOOL" --version >/dev/null 2>&1
}
