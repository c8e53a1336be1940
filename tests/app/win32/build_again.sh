#!/usr/bin/env bash
# Builds orvel.exe alone once more from SOURCE_DIR in FOLDER, as the windows preset does, and
# compares it with PROGRAM: two builds of one commit must give the same bytes.
# Usage: build_again.sh SOURCE_DIR FOLDER PROGRAM
set -euo pipefail

readonly source_dir=$1 folder=$2 program=$3
rm -rf "$folder"
{
    cmake -S "$source_dir" --preset windows -B "$folder" -DBUILD_TESTING=OFF &&
        cmake --build "$folder" --target orvel
} >"$folder.log" 2>&1 || { cat "$folder.log" >&2; exit 1; }
exec "$source_dir/tests/packaging/reproducible.sh" "$program" "$folder/app/orvel.exe"
