#!/usr/bin/env bash
# Builds everything and runs every test through CTest, then builds the Debian package and
# starts its programs from a scratch root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cd "${BUILD_DIR:-$top/build}"
ctest --output-on-failure -j "$(nproc)"
deb=$("$top/scripts/package.sh")
"$top/scripts/check_package.sh" "$deb"
