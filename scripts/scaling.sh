#!/usr/bin/env bash
# Runs vrktool's commands on inputs of 1x, 10x and 100x their base size and prints, per
# run, the input size, the elapsed and the processor time (user and system; steadier on a
# busy machine) and the peak memory, the processor time per MB and the peak memory per
# byte of input: time and memory that grow faster than the input show there.
#
#   [KINDS="commas label ..."] scripts/scaling.sh [SCALES...]   (default: all kinds; 1 10 100)
#
# Inputs (scripts/scaling_inputs.py): comma-heavy lines, one huge label, many comment
# figures, many short gaps in the move numbers, and many moves (printed: most go to the
# overlap list, which the print caps). Uses the vrktool of $BUILD_DIR (default build/).
# Runs one command at a time, under nice.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
tool=$build/vrktool
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 10 100)

. "$top/scripts/packages.sh"
install_missing python3 time
[ -x "$tool" ] || { echo "no $tool: build first (scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# kind: the commands run on it
declare -A commands=(
    [commas]="dump text convert-vrk convert-sgf"
    [label]="dump render"
    [figures]="dump text convert-vrk"
    [gaps]="text convert-vrk"
    [moves]="dump print"
)

printf '%-8s %5s %11s %-12s %8s %8s %10s %9s %9s %s\n' \
    kind scale bytes command elapsed cpu peak_KB 'cpu_s/MB' 'peak/B' note
kinds=(${KINDS:-commas label figures gaps moves})
for kind in "${kinds[@]}"; do
    for scale in "${scales[@]}"; do
        input=$work/$kind-$scale.vrk
        python3 "$top/scripts/scaling_inputs.py" "$kind" "$scale" "$input"
        bytes=$(stat -c %s "$input")
        for command in ${commands[$kind]}; do
            out=$work/out
            rm -f "$out".*
            case $command in
                dump) args=(dump "$input") ;;
                text) args=(text "$input") ;;
                convert-vrk) args=(convert "$input" "$out.vrk") ;;
                convert-sgf) args=(convert "$input" "$out.sgf") ;;
                render) args=(render "$input" --size 400 -o "$out.png") ;;
                print) args=(print "$input" -o "$out.pdf") ;;
            esac
            status=0
            nice /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$tool" "${args[@]}" \
                >"$work/stdout" 2>"$work/stderr" || status=$?
            read -r seconds user system peak <"$work/time"
            note=""
            [ "$status" -eq 0 ] || note="exit $status"
            if [ "$command" = print ] && [ -f "$out.pdf" ]; then
                note="$note pages=$(cat "$work/stdout") pdf_bytes=$(stat -c %s "$out.pdf")"
            fi
            awk -v k="$kind" -v s="$scale" -v b="$bytes" -v c="$command" -v t="$seconds" \
                -v u="$user" -v y="$system" -v p="$peak" -v n="$note" 'BEGIN {
                    printf "%-8s %5s %11d %-12s %8.2f %8.2f %10d %9.3f %9.2f %s\n",
                        k, s, b, c, t, u + y, p, (u + y) / (b / 1e6), p * 1024 / b, n }'
        done
        rm -f "$input"
    done
done
