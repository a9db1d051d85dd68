#!/usr/bin/env bash
# Times vrktool's batch convert: COUNT records (default 10,000: copies of the test data's
# native records and SGF games, in turn) converted to SGF, then the SGF files back to native
# records, on all cores. Prints the figures; run it on a quiet machine, under nice.
#
#   scripts/bench_convert.sh [COUNT]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
count=${1:-10000}
tool=$build/vrktool
[ -x "$tool" ] || { echo "bench_convert: build $tool first (scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"
samples=("$top"/tests/data/record/full.vrk "$top"/tests/data/sgf/sabaki/{japanese,chinese,korean,complex}.sgf)
for ((i = 0; i < count; i++)); do
    s=${samples[i % ${#samples[@]}]}
    cp "$s" "$work/in/game$i.${s##*.}"
done
bytes=$(du -sb "$work/in" | cut -f1)

# run ARGS...: converts; prints "wall user system" in seconds.
run() {
    local times
    TIMEFORMAT='%R %U %S'
    times=$({ time "$tool" convert "$@" 2>"$work/err" >/dev/null; } 2>&1) ||
        { cat "$work/err" >&2; exit 1; }
    echo "$times"
}
to_sgf=$(run --to sgf "$work/in" -o "$work/sgf")
to_vrk=$(run --to vrk "$work/sgf" -o "$work/vrk")
echo "records: $count ($((bytes / 1024)) KiB of input), cores: $(nproc), load: $(cut -d' ' -f1 /proc/loadavg)"
for step in "to SGF:$to_sgf" "to native:$to_vrk"; do
    set -- ${step#*:}
    awk -v name="${step%%:*}:" -v wall="$1" -v cpu="$(awk -v u="$2" -v s="$3" 'BEGIN { print u + s }')" \
        -v n="$count" 'BEGIN { printf "%-11s %7.2f s wall, %6.2f s CPU  (%.0f records/s)\n", name, wall, cpu, n / wall }'
done
