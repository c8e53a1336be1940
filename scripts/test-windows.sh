#!/usr/bin/env bash
# Installs what is missing, cross-builds orvel.exe and its tests, and runs them under Wine through
# CTest, once more for those that fail once: the core's tests, the Win32 window's and the
# end-to-end checks of orvel.exe on a private X server. Each run gets a fresh Wine prefix in a
# temporary folder, removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh scripts/packages-windows.txt
echo "test-windows.sh: cross-building orvel.exe and its tests (the first run takes a few minutes)" >&2
cmake --preset windows >/dev/null
cmake --build --preset windows
echo "test-windows.sh: running the tests under Wine" >&2
exec scripts/ctest-with-retry.sh windows
