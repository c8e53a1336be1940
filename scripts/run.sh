#!/usr/bin/env bash
# Installs what is missing, builds the release preset and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh scripts/packages-build.txt
cmake --preset release >/dev/null
cmake --build --preset release

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "orvel: there is no display here; scripts/screenshots.sh renders the window to PNG files instead" >&2
    exit 1
fi
exec build/release/app/orvel
