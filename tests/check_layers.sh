#!/usr/bin/env bash
# Fails when a file of the program includes a header from a folder above its own.
# Usage: check_layers.sh ROOT
#
# The floors, from the bottom: a folder may include its own headers and those of the folders
# it lists here, nothing else of ours. A folder of the program that is not listed fails too,
# so that a new subsystem is given its place on purpose. Tests, benchmarks and the build's
# own helpers may include anything.
set -euo pipefail
root=${1:?usage: check_layers.sh ROOT}
cd "$root"

layers='
base:
engine: base
record: base engine
library: base engine record
gtp: base
review: base engine record gtp
prompt: base
board: base engine record
print: base engine record board prompt
app: base engine record library gtp review prompt board print
tools: base engine record library gtp review board print
'
# Folders that are not part of the layered program (fuzz-out: what scripts/fuzz.sh finds).
skip='tests bench cmake desktop docs icons scripts translations fuzz-out'

folders=()
for dir in */; do
    dir=${dir%/}
    [[ " $skip " == *" $dir "* || $dir == build* ]] && continue
    folders+=("$dir")
done

{
    printf '%s\n' "$layers" | sed -e '/^$/d' -e 's/^/LAYER /'
    for dir in "${folders[@]}"; do
        echo "FOLDER $dir"
    done
    grep -rnHE --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "${folders[@]}" || true
} | awk '
    $1 == "LAYER" { name = $2; sub(/:$/, "", name); known[name] = 1; allowed[name] = " " name " ";
                    for (i = 3; i <= NF; i++) allowed[name] = allowed[name] $i " "; next }
    $1 == "FOLDER" { if (!($2 in known)) { print $2 "/: this folder has no place among the layers (add it to tests/check_layers.sh)"; bad++ }
                     next }
    {
        split($0, parts, ":"); file = parts[1]; line = parts[2]
        split(file, path, "/"); from = path[1]
        if (!(from in known)) next
        text = $0; sub(/^[^"]*"/, "", text); split(text, inc, "/"); to = inc[1]
        if (!(to in known)) next
        seen++
        if (index(allowed[from], " " to " ") == 0) {
            print file ":" line ": " from "/ may not include " to "/ (it may use:" substr(allowed[from], length(from) + 2) ")"
            bad++
        }
    }
    END {
        if (bad) { print bad " include(s) point up or out of the layers"; exit 1 }
        print "layers: " seen " includes checked, every one points down"
    }'
