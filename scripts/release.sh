#!/usr/bin/env bash
# Installs what is missing and makes a release of the commit checked out, in dist/:
#   orvel-VERSION-win64.zip        orvel.exe, LICENSE.txt and README.txt, to unpack anywhere
#   orvel-VERSION-win64-setup.exe  the per-user installer for 64-bit Windows
#   orvel_VERSION_ARCH.deb         the Debian package
#   orvel-VERSION.tar.gz           the sources, as `git archive` gives them
#   SHA256SUMS                     the checksums of the four
# Every file carries the commit's time and nothing of the machine, the folder or the moment that
# made it: two runs from two clones of one commit give the same bytes.
# Usage: scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# The caller's umask would reach the package: with 002 its folders, and the members of the .deb,
# would come out group-writable, unlike Debian's and unlike another machine's.
umask 022

say() {
    echo "release.sh: $*" >&2
}

scripts/install-deps.sh scripts/packages-build.txt scripts/packages-release.txt

# A checkout of its own: sources unpacked inside another checkout are not that one's commit.
if [[ $(git rev-parse --show-toplevel 2>/dev/null) != "$(pwd -P)" ]] ||
    ! git rev-parse -q --verify HEAD >/dev/null; then
    say "this is not a git checkout: a release is made from a commit, whose sources git archive packs"
    exit 1
fi
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    say "the work tree has changes that are not committed: commit them, or set them aside, first"
    exit 1
fi
version=$(sed -n 's/^project(Orvel VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
readonly version
if [[ -z $version ]]; then
    say "CMakeLists.txt names no version in its project() line"
    exit 1
fi

say "building the program and its Debian package (the first run takes a few minutes)"
cmake --preset program >/dev/null
cmake --build --preset program
(cd build/program && cpack -G DEB >/dev/null)

say "cross-building orvel.exe, its zip and its installer"
cmake --preset windows -B build/windows-release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/windows-release --target orvel_windows_release

rm -rf dist
mkdir dist
windows=build/windows-release/packaging/windows
files=("orvel-$version-win64.zip" "orvel-$version-win64-setup.exe"
    "orvel_${version}_$(dpkg --print-architecture).deb" "orvel-$version.tar.gz")
cp "$windows/${files[0]}" "$windows/${files[1]}" "build/program/${files[2]}" dist/
# No name or time in the gzip header.
git archive --format=tar --prefix="orvel-$version/" HEAD | gzip -n -9 >"dist/${files[3]}"
(cd dist && sha256sum -- "${files[@]}" >SHA256SUMS)

say "made $(realpath dist):"
(cd dist && ls -l -- "${files[@]}" SHA256SUMS) >&2
