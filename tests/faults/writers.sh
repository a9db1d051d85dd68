# The writers of vrktool that the fault cases attack, one a line, sourced by the cases:
#   NAME|OUTPUT FILE NAME|ARGUMENTS ("{in}" stands for the input record, "{out}" for the target)
# Add a line here for a new command that writes a file; every case then covers it.
WRITERS=(
    "sgf export|out.sgf|convert {in} {out}"
    "native record|out.vrk|convert {in} {out}"
    "png image|out.png|render {in} --size 64 -o {out}"
    "pdf print|out.pdf|print {in} -o {out}"
)

# writer_args WRITER IN OUT: the arguments of WRITER (a line of WRITERS) from IN to OUT, to
# be split at blanks (the folders of the cases have none).
writer_args() {
    local args=${1##*|}
    args=${args//\{in\}/$2}
    echo "${args//\{out\}/$3}"
}

# run_writer WRITER IN OUT ERR: runs WRITER from IN to OUT, stdout discarded,
# stderr to ERR; returns vrktool's exit code.
run_writer() {
    # shellcheck disable=SC2046
    "$VRKTOOL" $(writer_args "$1" "$2" "$3") >/dev/null 2>"$4"
}
writer_name() { echo "${1%%|*}"; }
writer_file() {
    local rest=${1#*|}
    echo "${rest%%|*}"
}

# expect_refused WRITER TARGET REASON [RUNNER...]: runs WRITER from $WORK/in.vrk to TARGET,
# under RUNNER when given (as_ordinary_user, timeout 20), with stderr to $WORK/err; fails
# the case unless vrktool exits with 1 and says only that it cannot write TARGET for REASON.
expect_refused() {
    local writer=$1 target=$2 reason=$3
    shift 3
    local name code expected said
    name=$(writer_name "$writer")
    # shellcheck disable=SC2046
    "$@" "$VRKTOOL" $(writer_args "$writer" "$WORK/in.vrk" "$target") >/dev/null 2>"$WORK/err"
    code=$?
    [ "$code" -eq 1 ] || fail "$name to $target: exit code $code, not 1"
    expected="vrktool: cannot write '$target': $reason"
    said=$(cat "$WORK/err" 2>/dev/null)
    [ "$said" = "$expected" ] || fail "$name to $target: said \"$said\", not \"$expected\""
}
