#!/usr/bin/env bash
# The Windows installer as a user meets it, each check in a Wine prefix made afresh for it, on a
# private X server with a window manager (with-wine-desktop.sh). Run silently (/S), as a script or
# a package manager runs it, it installs for the current user alone; installed over an earlier
# version it replaces it where it stood; its uninstaller, run as Windows runs it, leaves nothing
# behind; and while Orvel runs, neither of them changes anything.
#
# Usage: installer_checks.sh CHECK INSTALLER FILES WINE_RUN TITLE VERSION
#   CHECK      install, install-over, uninstall or while-running
#   INSTALLER  the installer to check
#   FILES      the folder of the files it must install (orvel.exe, LICENSE.txt)
#   WINE_RUN   the build's wine-run.sh
#   TITLE      the title of the program's window
#   VERSION    the version that it must register
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here harness=$here/../../harness/wine

if [[ ${1:-} != --inside ]]; then
    if (($# != 6)); then
        sed -n '/^# Usage:/,/^$/s/^# \{0,1\}//p' "$0" >&2
        exit 2
    fi
    prefix_file=$(mktemp -t orvel-installer-prefix.XXXXXX)
    trap '"$harness/wine-prefix.sh" remove "$prefix_file"; rm -f "$prefix_file"' EXIT
    "$harness/wine-prefix.sh" make "$prefix_file"
    ORVEL_TEST_WINEPREFIX=$(<"$prefix_file")
    export ORVEL_TEST_WINEPREFIX
    status=0
    "$harness/with-wine-desktop.sh" "$4" -- "$0" --inside "$@" || status=$?
    exit "$status"
fi
shift
readonly check=$1 installer=$2 files=$3 title=$5 version=$6
readonly run=${ORVEL_WINE_RUN:?run inside with-wine-desktop.sh}
readonly key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvel'
readonly wait_s=20

say() {
    echo "installer_checks.sh $check: $*" >&2
}
# A step that fails where no check looks at its status still says which it was.
set -E
trap 'say "FAIL: line $LINENO, \"$BASH_COMMAND\", ended with status $?"' ERR
fail() {
    say "FAIL: $*"
    exit 1
}

windows_variable() {
    "$run" cmd /c "echo %$1%" | tr -d '\r'
}
# Where Wine keeps a Windows path of the prefix.
unix_path() {
    "$run" winepath -u "$1" | tr -d '\r'
}

local_app_data=$(windows_variable LOCALAPPDATA)
readonly local_app_data default_dir="$local_app_data\\Programs\\Orvel"
start_menu=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
drive_c=$(unix_path 'C:\')
drive_c=${drive_c%/}
readonly start_menu drive_c shortcut=$start_menu/Orvel.lnk

# A value of the installed program's entry under Apps & features, as reg prints it (a DWORD as
# 0x...), or nothing where there is none.
entry_value() {
    { "$run" reg query "$key" /v "$1" 2>/dev/null || true; } | tr -d '\r' |
        sed -n "s/^ *$1  *REG_[A-Z_]*  *//p"
}
entry_exists() {
    "$run" reg query "$key" >/dev/null 2>&1
}

# Every folder and file of drive C:, one a line (kind, path, and a file's size and time, between
# tabs), but for the temporary folders, where Wine and an uninstaller on its way out keep what is
# theirs.
snapshot() {
    (cd "$drive_c" && find . \( -ipath './users/*/temp' -o -ipath './windows/temp' \) -prune -o \
        \( -type d -printf 'd\t%p\n' \) -o -printf '%y\t%p\t%s\t%T@\n') | sort
}
# The snapshot and the installed program's entry: all that Orvel's installer and uninstaller touch.
state() {
    snapshot
    { "$run" reg query "$key" 2>&1 || true; } | tr -d '\r'
}

install_silently() {
    "$run" "$installer" /S "$@"
}

# Runs a command line as Windows runs an entry's UninstallString: the program in quotes, then its
# arguments.
run_command_line() {
    local program=${1#\"}
    program=${program%%\"*}
    local -a arguments
    read -r -a arguments <<<"${1#\"$program\"}"
    "$run" "$program" "${arguments[@]}"
}

# Waits for every Wine process of the prefix to end, the uninstaller's copy of itself with them.
wait_for_wine() {
    timeout 60 "$run" wineserver -w || fail "Wine's processes did not end within a minute"
}

# Polls the command given for up to wait_s seconds, and fails with WHAT if it never succeeds.
wait_until() {
    local what=$1 deadline=$((SECONDS + wait_s))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what"
        sleep 0.1
    done
}
window_shown() {
    [[ -n $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null) ]]
}
window_gone() {
    ! window_shown
}
close_window() {
    wmctrl -c "$title"
    wait_until "the window did not close" window_gone
}

# The program, its licence and its uninstaller in the Windows folder given, the shortcut in the
# Start menu, and an entry under Apps & features that leads to them.
expect_installed() {
    local dir=$1 faults=() folder
    folder=$(unix_path "$dir")
    local listed
    listed=$(ls -A "$folder" 2>/dev/null | tr '\n' ' ' || true)
    [[ $listed == 'LICENSE.txt orvel.exe uninstall.exe ' ]] ||
        faults+=("$dir holds '$listed', not LICENSE.txt, orvel.exe and uninstall.exe")
    local file
    for file in orvel.exe LICENSE.txt; do
        cmp -s "$folder/$file" "$files/$file" || faults+=("$dir\\$file is not the released $file")
    done
    [[ -f $shortcut ]] || faults+=("no Orvel.lnk in the Start menu")
    local expected=(
        "DisplayName=Orvel"
        "DisplayVersion=$version"
        "Publisher=The Orvel developers"
        "DisplayIcon=$dir\\orvel.exe,0"
        "UninstallString=\"$dir\\uninstall.exe\""
        "QuietUninstallString=\"$dir\\uninstall.exe\" /S"
        "NoModify=0x1"
        "NoRepair=0x1")
    local pair name value
    for pair in "${expected[@]}"; do
        name=${pair%%=*}
        value=$(entry_value "$name")
        [[ $value == "${pair#*=}" ]] || faults+=("$name is '$value', not '${pair#*=}'")
    done
    # In kibibytes, as Apps & features reads it.
    local size kib
    size=$(entry_value EstimatedSize)
    kib=$((($(stat -c %s "$files/orvel.exe") + 1023) / 1024))
    [[ $size == 0x* ]] && (($size >= kib)) ||
        faults+=("EstimatedSize is '$size', less than orvel.exe's $kib KiB")
    if ((${#faults[@]} > 0)); then
        say "FAIL: not installed as it should be:"
        printf '  %s\n' "${faults[@]}" >&2
        exit 1
    fi
}

# Installed silently into a fresh prefix: the program, the shortcut and the entry, and nothing
# else; the shortcut opens the program's window.
check_install() {
    local before after
    before=$(snapshot)
    install_silently || fail "the silent installer ended with status $?"
    expect_installed "$default_dir"
    after=$(snapshot)
    local changed added
    changed=$(comm -23 <(echo "$before") <(echo "$after"))
    [[ -z $changed ]] || fail "the installer changed or removed what was there: $changed"
    added=$(comm -13 <(echo "$before") <(echo "$after") | cut -f 2)
    local programs=./${local_app_data#C:\\}/Programs
    programs=${programs//\\//}
    local wanted
    wanted=$(printf '%s\n' "$programs" "$programs/Orvel" "$programs/Orvel/LICENSE.txt" \
        "$programs/Orvel/orvel.exe" "$programs/Orvel/uninstall.exe" \
        "./${shortcut#"$drive_c/"}" | sort)
    [[ $added == "$wanted" ]] || fail "the installer added:"$'\n'"$added"$'\n'"not:"$'\n'"$wanted"

    "$run" start /unix "$shortcut"
    wait_until "no window titled '$title' came up from the Start menu's shortcut" window_shown
    close_window
}

# Over an earlier version, installed somewhere else: the new one takes its place there, and the
# entry names the new version.
check_install_over() {
    local elsewhere="$local_app_data\\Elsewhere\\Orvel"
    install_silently "/D=$elsewhere" || fail "the first installation ended with status $?"
    echo 'an earlier orvel.exe' >"$(unix_path "$elsewhere\\orvel.exe")"
    "$run" reg add "$key" /v DisplayVersion /d 0.9.0 /f >/dev/null
    install_silently || fail "installing over the earlier version ended with status $?"
    expect_installed "$elsewhere"
    [[ ! -e $(unix_path "$default_dir") ]] || fail "installed again, into $default_dir"
    local shortcuts
    shortcuts=$(ls "$start_menu" | grep -ci orvel || true)
    ((shortcuts == 1)) || fail "$shortcuts shortcuts to Orvel in the Start menu"
}

# Uninstalled as Apps & features does it, through the entry's command line: nothing is left of
# the installation, in the files or in the registry.
check_uninstall() {
    local before after
    before=$(snapshot)
    install_silently || fail "the silent installer ended with status $?"
    expect_installed "$default_dir"
    run_command_line "$(entry_value QuietUninstallString)" ||
        fail "the uninstaller ended with status $?"
    wait_for_wine
    ! entry_exists || fail "the entry under Apps & features is still there"
    after=$(snapshot)
    [[ $after == "$before" ]] ||
        fail "the uninstaller left behind: $(diff <(echo "$before") <(echo "$after") || true)"
    local named
    named=$(grep -i orvel "$ORVEL_TEST_WINEPREFIX"/*.reg || true)
    [[ -z $named ]] || fail "the registry still names Orvel: $named"
}

# While the installed Orvel runs, the installer and the uninstaller, run silently, fail and change
# nothing: they cannot replace or remove a running program.
check_while_running() {
    install_silently || fail "the silent installer ended with status $?"
    # with-wine-desktop.sh stops it, with every Wine process, should a check fail.
    "$run" "$default_dir\\orvel.exe" &
    wait_until "no window titled '$title' came up from the installed orvel.exe" window_shown
    local before status
    before=$(state)
    status=0
    install_silently || status=$?
    ((status != 0)) || fail "the installer succeeded while Orvel ran"
    [[ $(state) == "$before" ]] || fail "the installer changed the installation while Orvel ran"
    say "the installer ended with status $status, having changed nothing"
    # The uninstaller in its own folder, where it would remove everything but itself, and ends
    # with its status instead of leaving that to a copy of itself.
    status=0
    "$run" "$default_dir\\uninstall.exe" /S "_?=$default_dir" || status=$?
    ((status != 0)) || fail "the uninstaller succeeded while Orvel ran"
    [[ $(state) == "$before" ]] || fail "the uninstaller changed the installation while Orvel ran"
    say "the uninstaller ended with status $status, having changed nothing"
    close_window
}

case $check in
    install) check_install ;;
    install-over) check_install_over ;;
    uninstall) check_uninstall ;;
    while-running) check_while_running ;;
    *) say "unknown check"; exit 2 ;;
esac
say "passed"
