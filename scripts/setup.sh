#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (only the packages that are missing),
# then configures and builds it into build/ (or $BUILD_DIR): the targets named as
# arguments (for example vrkedit vrktool), or everything, tests and benchmarks too.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
. "$top/scripts/packages.sh"

install_missing \
    build-essential cmake ninja-build pkg-config \
    qt6-base-dev libgl-dev \
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev \
    xvfb xauth \
    fonts-ipafont-gothic fonts-liberation2 fonts-wqy-microhei \
    poppler-utils locales \
    qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n \
    desktop-file-utils appstream shared-mime-info dpkg-dev \
    gnugo

# A locale with a decimal comma, for the test that files read the same in every locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
    as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: could not generate de_DE.UTF-8"
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$build" "${targets[@]}"
