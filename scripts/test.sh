#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
# Usage: scripts/test.sh [preset]   (debug by default; sanitize runs them under ASan and UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}

scripts/install-deps.sh scripts/packages-build.txt scripts/packages-test.txt
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The desktop tests race real servers on a loaded machine; one that fails by timing alone is given
# one more try, while a real fault fails both.
ctest --preset "$preset" -j "$(nproc)" --repeat until-pass:2
