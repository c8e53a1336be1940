#!/usr/bin/env bash
# Installs what is missing, builds the program alone (release, without tests or benchmarks) and
# opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh scripts/packages-build.txt
echo "run.sh: building the program (the first run takes a few minutes)" >&2
cmake --preset program >/dev/null
cmake --build --preset program --target orvel

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "orvel: there is no display here; scripts/screenshots.sh renders the window to PNG files instead" >&2
    exit 1
fi
exec build/program/app/orvel "$@"
