#!/usr/bin/env bash
# Runs a command that shows Windows programs on screen: on a desktop of its own (a private X server
# and openbox, from tests/harness/with-desktop.sh), with the Wine prefix set up as on a Windows
# machine, and with every Wine process of the prefix stopped afterwards, passed or failed.
#
# Usage: with-wine-desktop.sh WINE_RUN [--dpi N] [--frame F] -- COMMAND [ARGS...]
#   WINE_RUN   the build's wine-run.sh, which chooses the prefix
#   --dpi N    the density Windows reports, in dots per inch (96 by default)
#   --frame F  the caption and borders: wine (Wine's own, the default) or windows (those of
#              Windows 10 and 11: a caption of 23 pixels at 96 dpi, a padded border of 4)
#
# The command sees ORVEL_WINE_RUN, ORVEL_TEST_DPI and ORVEL_TEST_FRAME. Wine processes of one
# prefix share one wineserver and one desktop process, which stay bound to the X server they first
# met, so no two commands may run like this on the same prefix at the same time.
set -euo pipefail

usage() {
    sed -n '/^# Usage:/,/^#$/{/^#$/d;s/^# \{0,1\}//p}' "$0" >&2
}

say() {
    echo "with-wine-desktop.sh: $*" >&2
}

here=$(cd "$(dirname "$0")" && pwd)

if [[ ${1:-} == --inside ]]; then
    shift
    wine_run=$1 dpi=$2 frame=$3
    shift 3
    stop_wineserver() {
        "$wine_run" wineserver -k 2>/dev/null || true
        "$wine_run" wineserver -w 2>/dev/null || true
    }
    stop_wine() {
        local status=$?
        stop_wineserver
        exit "$status"
    }
    trap stop_wine EXIT
    # Whatever a former command left running would still be bound to its X server.
    stop_wineserver

    prefix=$("$wine_run" --prefix)
    WINEPREFIX=$prefix "$here/wine-prefix.sh" prepare
    # Decorated=N: Wine draws Windows' own frame, so that the X window has exactly the outer size
    # the program asks for. LogPixels: the density.
    settings=$ORVEL_TEST_TMP/wine-settings.reg
    cat >"$settings" <<END_OF_SETTINGS
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Decorated"="N"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")
END_OF_SETTINGS
    # The caption and borders as Windows keeps them, in twips below zero (-15 a pixel), which Wine
    # reads alike and scales with the density. Wine adds the padded border to sizing frames alone,
    # and reports no SM_CXPADDEDBORDER. For Wine's own frame, whatever a former command wrote into
    # the prefix is removed.
    metrics=(CaptionHeight=-330 CaptionWidth=-330 BorderWidth=-15 PaddedBorderWidth=-60)
    printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\n' >>"$settings"
    for metric in "${metrics[@]}"; do
        if [[ $frame == windows ]]; then
            printf '"%s"="%s"\n' "${metric%%=*}" "${metric#*=}"
        else
            printf '"%s"=-\n' "${metric%%=*}"
        fi
    done >>"$settings"
    "$wine_run" reg import "$(sed 's|^|Z:|; s|/|\\|g' <<<"$settings")" >/dev/null 2>&1 ||
        { say "cannot write Wine's settings into $prefix"; exit 1; }
    # The wineserver that reg started keeps the density it read at its start (Wine 10): the
    # program must meet a new one, which reads the settings just written.
    stop_wineserver

    export ORVEL_WINE_RUN=$wine_run ORVEL_TEST_DPI=$dpi ORVEL_TEST_FRAME=$frame
    status=0
    "$@" || status=$?
    exit "$status"
fi

if (($# < 1)); then
    usage
    exit 2
fi
wine_run=$1
shift
dpi=96 frame=wine
while (($# > 0)); do
    case $1 in
        --dpi) dpi=$2; shift ;;
        --frame)
            frame=$2
            shift
            [[ $frame == wine || $frame == windows ]] || { say "unknown frame $frame"; exit 2; }
            ;;
        --) shift; break ;;
        *) say "unknown option $1"; exit 2 ;;
    esac
    shift
done
if (($# == 0)); then
    usage
    exit 2
fi
for tool in wine Xvfb openbox xdotool xwininfo xprop import; do
    if ! command -v "$tool" >/dev/null; then
        say "$tool is missing: install scripts/packages-windows.txt (scripts/install-deps.sh)"
        exit 1
    fi
done
exec "$here/../with-desktop.sh" -- "$0" --inside "$wine_run" "$dpi" "$frame" "$@"
