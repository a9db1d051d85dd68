#!/usr/bin/env bash
# Runs the fault suite (tests/faults) on the build in build/ (or BUILD_DIR).
#
#   scripts/faults.sh                  the suite as CI runs it
#   scripts/faults.sh --iterations N   then N killed saves and N rounds of two concurrent
#                                      writers for each kind of file (hundreds for a long run)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
iterations=""
if [ "${1:-}" = "--iterations" ]; then
    iterations=${2:?--iterations needs a number}
fi
cmake --build "$build" -j2
cd "$build"
ctest --output-on-failure -L faults
if [ -n "$iterations" ]; then
    export VRKTOOL=$build/vrktool QT_QPA_PLATFORM=offscreen
    bash "$top/tests/faults/kill_during_save.sh" --iterations "$iterations"
    bash "$top/tests/faults/concurrent_writers.sh" --rounds "$iterations"
fi
