#!/usr/bin/env bash
# Installs what is missing, builds the release preset and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh scripts/packages-build.txt
cmake --preset release >/dev/null
cmake --build --preset release

program=build/release/app/orvel
if [[ ! -x "$program" ]]; then
    echo "orvel: the window is not built yet; only the timer logic and its tests exist." >&2
    exit 1
fi
exec "$program" "$@"
