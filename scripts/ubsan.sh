#!/usr/bin/env bash
# Builds test programs with the undefined-behaviour sanitizer (GCC, every finding fatal)
# into build-ubsan/ and runs their tests there, for arithmetic at the ends of the integer
# range that an ordinary build would let wrap unseen.
#
#   scripts/ubsan.sh TARGET...     e.g. scripts/ubsan.sh test_fault_last_moveno
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-ubsan}
if [ $# -lt 1 ]; then
    echo "usage: scripts/ubsan.sh TARGET..." >&2
    exit 2
fi
flags="-fsanitize=undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=undefined" >/dev/null
# Two jobs at most: the machine is shared.
cmake --build "$build" --target "$@" -j "${UBSAN_BUILD_JOBS:-2}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for target in "$@"; do
    program=$(find "$build" -name "$target" -type f -perm -u+x | head -n 1)
    [ -n "$program" ] || { echo "no program $target in $build" >&2; exit 1; }
    "$program"
done
