#!/usr/bin/env bash
# Installs what is missing and cross-builds orvel.exe, the Windows program, with mingw-w64:
# build/windows/app/orvel.exe, one file that needs nothing beside it, and the zip and the installer
# that a release holds, in build/windows/packaging/windows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh scripts/packages-windows.txt
cmake --preset windows >/dev/null
cmake --build --preset windows
echo "built $(realpath build/windows/app/orvel.exe)," \
    "and its zip and installer in $(realpath build/windows/packaging/windows)" >&2
