#!/usr/bin/env bash
# Makes the Wine prefix of one test run, a fresh temporary folder, and removes it afterwards.
# Usage: wine-prefix.sh make FILE | remove FILE | prepare
#   make     makes the prefix and writes its path into FILE, where the build's wine-run.sh finds it
#   remove   stops Wine's processes in the prefix named in FILE and removes the prefix and FILE
#   prepare  makes the prefix WINEPREFIX names if it is not there yet and adds what the tests need
set -euo pipefail

say() {
    echo "wine-prefix.sh: $*" >&2
}

readonly action=${1:-} file=${2:-}
if [[ -z $file && $action != prepare ]]; then
    sed -n '3,6s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
# Without winemenubuilder, which would write file types, menu entries and icons for the prefix's
# programs and shortcuts into the caller's home.
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

# Windows keeps Tahoma, Webdings and Marlett (the caption buttons) in C:\windows\Fonts; Debian's
# Wine ships its own in /usr/share/wine/fonts, where it does not look for them itself.
link_fonts() {
    local fonts=$1/drive_c/windows/Fonts font
    mkdir -p "$fonts"
    for font in /usr/share/wine/fonts/*; do
        [[ -e $fonts/${font##*/} ]] || ln -s "$font" "$fonts/"
    done
}

made_here() {
    [[ $1 == "${TMPDIR:-/tmp}"/orvel-wine.* && -d $1 ]]
}

# Makes the prefix if need be; idempotent and quick once done.
prepare_prefix() {
    local prefix=$1
    if ! command -v wineboot >/dev/null; then
        say "wine is missing: install scripts/packages-windows.txt (scripts/install-deps.sh)"
        return 1
    fi
    if [[ ! -f $prefix/system.reg ]]; then
        # Without a display, so that nothing shows on the caller's screen while the prefix is made.
        if ! env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1; then
            say "wineboot cannot make a Wine prefix in $prefix"
            return 1
        fi
        WINEPREFIX=$prefix wineserver -w
    fi
    link_fonts "$prefix"
}

make_prefix() {
    # A run that was stopped before its cleanup left its prefix behind.
    if [[ -s $file ]] && made_here "$(<"$file")"; then
        rm -rf "$(<"$file")"
    fi
    rm -f "$file"
    local prefix
    prefix=$(mktemp -d -t orvel-wine.XXXXXX)
    if ! prepare_prefix "$prefix"; then
        rm -rf "$prefix"
        exit 1
    fi
    echo "$prefix" >"$file"
}

remove_prefix() {
    [[ -s $file ]] || exit 0
    local prefix
    prefix=$(<"$file")
    rm -f "$file"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
    # Only what make_prefix made.
    if made_here "$prefix"; then
        rm -rf "$prefix"
    fi
}

case $action in
    make) make_prefix ;;
    remove) remove_prefix ;;
    prepare) prepare_prefix "${WINEPREFIX:?prepare needs WINEPREFIX}" ;;
    *) say "unknown action $action"; exit 2 ;;
esac
