#!/usr/bin/env bash
# Builds the editor (with vrktool and the board images, not the tests) and starts it,
# optionally with a record file.
# Without a display it runs under xvfb-run (a virtual screen nobody sees).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" vrkedit vrktool
args=()
[ $# -gt 0 ] && args=("$(realpath -m "$1")")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the editor under xvfb-run." >&2
    exec xvfb-run -a "$top/build/vrkedit" "${args[@]}"
fi
exec "$top/build/vrkedit" "${args[@]}"
