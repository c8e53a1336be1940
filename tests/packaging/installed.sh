#!/usr/bin/env bash
# Installs the package in FOLDER into a scratch root as dpkg would (dpkg-deb -x), checks every file
# that a desktop and a user look for, and starts the installed program on the desktop that the test
# runs on (with-desktop.sh), where its window must appear.
# Usage: installed.sh FOLDER SOURCE_DIR
set -euo pipefail

readonly folder=$1 source_dir=$2
# The id and the application's name, as the build that made the package has them.
product_fact() {
    sed -n "s/^inline constexpr std::string_view $1 = \"\(.*\)\";\$/\1/p" \
        "$folder/ui/controls/product.h"
}
id=$(product_fact kAppId)
app_name=$(product_fact kAppName)
readonly id app_name
package=$(ls "$folder"/orvel_*.deb)
root=$(mktemp -d -t orvel-installed.XXXXXX)
program=
# An empty pid, not 0: "kill 0" would stop every process of the group, the test runner's too.
trap '[[ -z $program ]] || kill "$program" 2>/dev/null || true; rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

faults=()
expect_copy() {
    local installed=$root/usr/$1 original=$2
    if [[ ! -f $installed ]]; then
        faults+=("missing: /usr/$1")
    elif ! cmp -s "$installed" "$original"; then
        faults+=("/usr/$1 is not a copy of $2")
    fi
}
while read -r installed original; do
    [[ -z $installed || $installed == \#* ]] || expect_copy "share/$installed" "$original"
done <"$folder/packaging/installed_files.txt"
[[ -x $root/usr/bin/orvel ]] || faults+=("missing: /usr/bin/orvel, executable")
if ! gzip -dc "$root/usr/share/man/man1/orvel.1.gz" | cmp -s - "$folder/packaging/orvel.1"; then
    faults+=("/usr/share/man/man1/orvel.1.gz is not the manual page")
fi
if ! gzip -dc "$root/usr/share/doc/orvel/changelog.gz" |
    cmp -s - "$source_dir/packaging/debian/changelog"; then
    faults+=("/usr/share/doc/orvel/changelog.gz is not the changelog")
fi
desktop-file-validate "$root/usr/share/applications/$id.desktop" ||
    faults+=("desktop-file-validate rejects the installed desktop entry")
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    faults+=("appstreamcli rejects the installed metainfo")
if ((${#faults[@]} > 0)); then
    printf 'the installed package is wrong:\n' >&2
    printf '  %s\n' "${faults[@]}" >&2
    exit 1
fi

"$root/usr/bin/orvel" 2>"$root/orvel.stderr" &
program=$!
for _ in {1..150}; do
    if xdotool search --all --onlyvisible --pid "$program" --class "^$app_name\$" >/dev/null; then
        echo "the installed program's window appeared"
        exit 0
    fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
echo "the installed program showed no window; it said: $(cat "$root/orvel.stderr")" >&2
exit 1
