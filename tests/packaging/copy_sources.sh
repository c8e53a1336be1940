#!/usr/bin/env bash
# Copies the sources in SOURCE_DIR into FOLDER as `git archive` gives them, without the history:
# the files that git tracks, as the work tree holds them, so that changes not yet committed are
# copied too. A copy of the index takes them, and the checkout's own index is left alone.
# Usage: copy_sources.sh SOURCE_DIR FOLDER   (exits 77 where SOURCE_DIR has no git history)
set -euo pipefail

readonly source_dir=$1 folder=$2
if ! git -C "$source_dir" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    echo "copy_sources.sh: $source_dir has no git history to archive"
    exit 77
fi
index=$(mktemp -t orvel-index.XXXXXX)
trap 'rm -f "$index"' EXIT
cp "$(git -C "$source_dir" rev-parse --path-format=absolute --git-path index)" "$index"
GIT_INDEX_FILE=$index git -C "$source_dir" add -u
tree=$(GIT_INDEX_FILE=$index git -C "$source_dir" write-tree)
mkdir -p "$folder"
git -C "$source_dir" archive "$tree" | tar -x -C "$folder"
