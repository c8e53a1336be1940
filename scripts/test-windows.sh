#!/usr/bin/env bash
# Installs what is missing, cross-builds orvel.exe and its tests, and runs them under Wine through
# CTest: the core's tests, the Win32 window's and the end-to-end checks of orvel.exe on a private
# X server. Each run gets a fresh Wine prefix in a temporary folder, removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh scripts/packages-windows.txt
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows -j "$(nproc)"
