#!/usr/bin/env bash
# Runs the tests of a configured and built preset through CTest, and those that fail once more: the
# desktop and sound tests race real servers on a loaded machine, and one that fails by timing
# alone passes its retry, while a real fault fails both. The tests that passed only on their retry
# are listed at the end, and written to build/PRESET/passed-on-retry.txt, so that none hides there.
# Usage: scripts/ctest-with-retry.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/.."
readonly preset=$1 build=build/$1

say() {
    echo "ctest-with-retry.sh: $*" >&2
}

retried=$build/passed-on-retry.txt
rm -f "$retried"
if ctest --preset "$preset" -j "$(nproc)"; then
    exit 0
fi
# Names only, from CTest's "NUMBER:NAME" lines.
failed=$(sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log")
say "running the tests that failed once more: $(tr '\n' ' ' <<<"$failed")"
if ! ctest --preset "$preset" -j "$(nproc)" --rerun-failed; then
    exit 1
fi
echo "$failed" >"$retried"
say "these tests passed only on their retry:"
sed 's/^/  /' "$retried" >&2
