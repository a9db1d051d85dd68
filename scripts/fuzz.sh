#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs one of them.
#
#   scripts/fuzz.sh TARGET [SECONDS] [-- LIBFUZZER OPTIONS...]
#
# TARGET is a fuzz target of tests/fuzz (fuzz_record, fuzz_moveline, ...). The run starts
# from the saved inputs in tests/fuzz/corpus/<name>/ and tests/fuzz/regressions/<name>/
# (<name> is TARGET without "fuzz_"); new inputs go to fuzz-out/corpus-<name>/, crashes to
# fuzz-out/. Copy a crash into tests/fuzz/regressions/<name>/ to keep it as a test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-fuzz}

if [ $# -lt 1 ]; then
    echo "usage: scripts/fuzz.sh TARGET [SECONDS] [-- LIBFUZZER OPTIONS...]" >&2
    exit 2
fi
target=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
[ "${1:-}" = "--" ] && shift
name=${target#fuzz_}

. "$top/scripts/packages.sh"
install_missing clang libclang-rt-14-dev cmake ninja-build

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$top" -B "$build" -G Ninja -DVRK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Two jobs at most: the machine is shared.
cmake --build "$build" --target "$target" -j "${FUZZ_BUILD_JOBS:-2}"

out=$top/fuzz-out
corpus=$out/corpus-$name
mkdir -p "$corpus"
seeds=()
for dir in "$top/tests/fuzz/corpus/$name" "$top/tests/fuzz/regressions/$name"; do
    [ -d "$dir" ] && seeds+=("$dir")
done

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "$build/$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$out/" -print_final_stats=1 "$@"
