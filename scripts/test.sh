#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest, once more for those that fail
# once (scripts/ctest-with-retry.sh says which passed only so).
# Usage: scripts/test.sh [preset]   (debug by default; sanitize runs them under ASan and UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}

scripts/install-deps.sh scripts/packages-build.txt scripts/packages-test.txt
echo "test.sh: building the $preset preset and its tests (the first run takes several minutes)" >&2
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
echo "test.sh: running the tests" >&2
exec scripts/ctest-with-retry.sh "$preset"
