#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time over the committed seed
# corpus (corpus/TARGET), keeping what it finds in the build folder only. Exits non-zero with the
# failing input's path when a target crashes or a property fails.
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
#
# Everything runs at the lowest priority: a fuzzer takes a whole core for as long as it is let,
# and tests running beside it that watch the clock must not starve.
set -euo pipefail

readonly here=$(cd "$(dirname "$0")" && pwd)
readonly build=$1 seconds=${2:-20}

clang=$(command -v clang++-19 || command -v clang++ || true)
if [[ -z $clang ]]; then
    echo "run.sh: clang++ is not installed (Debian package clang-19)" >&2
    exit 1
fi

mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=Debug \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
nice -n 19 cmake --build "$build" >"$build/build.log" 2>&1 ||
    { cat "$build/build.log" >&2; exit 1; }

for target in clock_text_fuzzer form_fuzzer; do
    found=$build/found/$target
    artifacts=$build/artifacts/$target
    rm -rf "$found" "$artifacts"
    mkdir -p "$found" "$artifacts"
    echo "fuzzing $target for $seconds s"
    # New inputs go to the first folder; the seeds are only read.
    if ! nice -n 19 "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$found" "$here/corpus/$target" \
        >"$build/$target.log" 2>&1; then
        tail -n 40 "$build/$target.log" >&2
        echo "run.sh: $target failed; the input is in $artifacts" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_runs|^#[0-9]+.*DONE' "$build/$target.log" || true
done
