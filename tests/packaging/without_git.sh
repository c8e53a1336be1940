#!/usr/bin/env bash
# Builds the package twice from the tree as `git archive` gives it, with no git history, each
# unpacked and built in a folder of its own; the two must be the same to the byte, and their files
# must carry the time of the changelog's top entry, as Debian's own tools read it.
# Usage: without_git.sh SOURCE_DIR FOLDER   (exits 77, skipped, where SOURCE_DIR has no history)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here source_dir=$1 folder=$2

if ! git -C "$source_dir" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    echo "without_git.sh: $source_dir has no git history to archive"
    exit 77
fi
rm -rf "$folder"
mkdir -p "$folder"
# The files that git tracks, as the work tree holds them: changes not yet committed are built too.
# A copy of the index takes them, so that the checkout's own index and history are left alone.
index=$folder/index
cp "$(git -C "$source_dir" rev-parse --path-format=absolute --git-path index)" "$index"
GIT_INDEX_FILE=$index git -C "$source_dir" add -u
tree=$(GIT_INDEX_FILE=$index git -C "$source_dir" write-tree)
debs=()
for copy in first second-copy; do
    mkdir -p "$folder/$copy/source"
    git -C "$source_dir" archive "$tree" | tar -x -C "$folder/$copy/source"
    "$here/build_package.sh" "$folder/$copy/source" "$folder/$copy/build" >/dev/null
    debs+=("$folder/$copy/build"/orvel_*.deb)
done
"$here/reproducible.sh" "${debs[@]}"

if command -v dpkg-parsechangelog >/dev/null; then
    changelog=$source_dir/packaging/debian/changelog
    expected=$(TZ=UTC0 date -d "@$(dpkg-parsechangelog -l "$changelog" -STimestamp)" '+%F %T')
    times=$(dpkg-deb --fsys-tarfile "${debs[0]}" | TZ=UTC0 tar -tv --full-time |
        awk '{ print $4 " " $5 }' | sort -u)
    if [[ $times != "$expected" ]]; then
        echo "the package's files carry $(tr '\n' ' ' <<<"$times")rather than $expected," \
            "the changelog's time" >&2
        exit 1
    fi
    echo "its files carry the changelog's time, $expected"
fi
