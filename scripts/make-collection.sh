#!/usr/bin/env bash
# Writes a generated collection of game records for the library (two thirds native records,
# one third SGF, in sub-folders of 500), with the project's own record writer:
#   scripts/make-collection.sh DIR [COUNT]     (COUNT defaults to 10000)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
if [ $# -lt 1 ]; then
    echo "usage: $0 DIR [COUNT]" >&2
    exit 2
fi
cmake --build "$build" --target mkcollection >/dev/null
"$build/bench/mkcollection" "$1" "${2:-10000}"
