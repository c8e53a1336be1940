#!/usr/bin/env bash
# Builds orvel.exe, the zip and the installer once more, as a release builds them (without the
# tests), later, from a copy of the sources in a folder of its own, dated as the first build was;
# each file must come out the same to the byte as the first build's.
# Usage: build_again.sh SOURCE_DIR FIRST_BUILD FOLDER SOURCE_DATE_EPOCH FILE...
#   FILE is a path inside the build folder, as app/orvel.exe
#   (exits 77, skipped, where SOURCE_DIR has no git history to copy the sources from)
#
# The build runs at the lowest priority: it takes every core it can get, and the tests running
# beside it that watch the clock must not starve.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here source_dir=$1 first_build=$2 folder=$3 epoch=$4
shift 4

rm -rf "$folder"
"$here/../copy_sources.sh" "$source_dir" "$folder/source" || exit $?
{
    SOURCE_DATE_EPOCH=$epoch cmake -S "$folder/source" --preset windows -B "$folder/build" \
        -DBUILD_TESTING=OFF &&
        nice -n 19 cmake --build "$folder/build" --target orvel_windows_release
} >"$folder.log" 2>&1 || { cat "$folder.log" >&2; exit 1; }
for file in "$@"; do
    "$here/../reproducible.sh" "$first_build/$file" "$folder/build/$file"
done
