#!/usr/bin/env bash
# Builds the package twice from the tree as `git archive` gives it, with no git history, each
# unpacked and built in a folder of its own; the two must be the same to the byte, and their files
# must carry the time of the changelog's top entry, as Debian's own tools read it.
# Usage: without_git.sh SOURCE_DIR FOLDER   (exits 77, skipped, where SOURCE_DIR has no history)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here source_dir=$1 folder=$2

rm -rf "$folder"
debs=()
for copy in first second-copy; do
    "$here/copy_sources.sh" "$source_dir" "$folder/$copy/source" || exit $?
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
