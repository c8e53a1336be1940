#!/usr/bin/env bash
# Builds the program alone, as the program preset does (a release), in FOLDER from the sources in SOURCE_DIR, and makes its
# Debian package there: FOLDER/orvel_VERSION_ARCH.deb.
# Usage: build_package.sh SOURCE_DIR FOLDER
#
# The build runs at the lowest priority: it takes every core it can get, and the tests running
# beside it that watch the clock must not starve.
set -euo pipefail

readonly source_dir=$1 folder=$2
rm -rf "$folder"
cmake -S "$source_dir" --preset program -B "$folder" >"$folder.log" 2>&1 ||
    { cat "$folder.log" >&2; exit 1; }
nice -n 19 cmake --build "$folder" >>"$folder.log" 2>&1 || { cat "$folder.log" >&2; exit 1; }
(cd "$folder" && cpack -G DEB) >>"$folder.log" 2>&1 || { cat "$folder.log" >&2; exit 1; }
ls "$folder"/orvel_*.deb
