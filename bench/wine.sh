#!/usr/bin/env bash
# The Windows rows of bench/run.sh: what orvel.exe costs under Wine while it counts and while it is
# stopped, beside the plainest Win32 timer (win32_timer.c) counting on a 1 s SetTimer and the same
# window with no timer at all, Wine's own floor. Each program runs in a Wine prefix and on a desktop
# of its own (a private X server and openbox, through tests/harness/wine/with-wine-desktop.sh), all
# at the same time, so that the machine's noise falls on both sides alike; of each kind there are
# several copies, and each figure is the median of its copies, then each of them. Prints the rows of
# bench/run.sh's table.
#
# Usage: bench/wine.sh ORVEL_EXE TIMER_EXE PROBE_EXE LAYOUT_EXE [--seconds N] [--copies N]
#   ORVEL_EXE   the orvel.exe to measure
#   TIMER_EXE   orvel_bench_win32_timer.exe, the floor
#   PROBE_EXE   orvel_window_probe.exe, which reads the frame around orvel's client area
#   LAYOUT_EXE  orvel_print_layout.exe, which says where START is
#   --seconds N  length of the measurement, after 10 s of counting (60)
#   --copies N   copies of each of the four programs (3)
set -euo pipefail

readonly root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly harness=$root/tests/harness/wine/with-wine-desktop.sh
readonly warm_up_s=10

say() {
    echo "bench/wine.sh: $*" >&2
}
usage() {
    sed -n '/^# Usage:/,/^[^#]/s/^# \{0,1\}//p' "$0"
}

(($# >= 4)) || { usage >&2; exit 2; }
orvel_exe=$(realpath "$1") timer_exe=$(realpath "$2") probe_exe=$(realpath "$3")
layout_exe=$(realpath "$4")
shift 4
seconds=60 copies=3
while (($# > 0)); do
    case $1 in
        --seconds) seconds=${2:?--seconds needs a number}; shift ;;
        --copies) copies=${2:?--copies needs a number}; shift ;;
        *) say "unknown argument $1"; usage >&2; exit 2 ;;
    esac
    shift
done
for tool in wine wineboot wineserver xdotool xwininfo; do
    command -v "$tool" >/dev/null ||
        { say "$tool is missing; scripts/install-deps.sh scripts/packages-windows.txt installs it"; exit 1; }
done

work=$(mktemp -d -t orvel-bench-wine.XXXXXX)
readonly work
desktops=()
finish() {
    local status=$? pid
    touch "$work/stop"
    for pid in "${desktops[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# One prefix made by wineboot, and the others linked from it: Wine only reads its DLLs, and it
# writes its registry files anew rather than in place, so only those are copied.
readonly first_prefix=$work/prefix-made
say "making a Wine prefix, which takes a few seconds"
WINEPREFIX=$first_prefix "$root/tests/harness/wine/wine-prefix.sh" prepare
prefix_for() {
    local prefix=$work/prefix-$1
    cp -al "$first_prefix" "$prefix"
    local registry
    for registry in "$prefix"/*.reg; do
        cp --remove-destination "$first_prefix/${registry##*/}" "$registry"
    done
    echo "$prefix"
}

# What runs a program in the named desktop's prefix, as the harness calls it (wine-run.sh's way).
wine_run_for() {
    local name=$1 prefix
    prefix=$(prefix_for "$name")
    cat >"$work/$name.wine-run" <<EOF
#!/bin/sh
export WINEPREFIX='$prefix' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
case \${1:-} in
    --prefix) echo "\$WINEPREFIX"; exit 0 ;;
    wineserver | wineboot) exec "\$@" ;;
esac
exec wine "\$@"
EOF
    chmod +x "$work/$name.wine-run"
    echo "$work/$name.wine-run"
}

names=()
for kind in orvel-running orvel-stopped timer-running timer-stopped; do
    for ((copy = 1; copy <= copies; copy++)); do
        names+=("$kind$copy")
    done
done
for name in "${names[@]}"; do
    "$harness" "$(wine_run_for "$name")" -- "$root/bench/hold-desktop.sh" "$work" "$name" $$ \
        >"$work/$name.desktop.log" 2>&1 &
    desktops+=($!)
done

declare -A display x_server window_manager wine_run
for i in "${!names[@]}"; do
    name=${names[i]}
    deadline=$((SECONDS + 60))
    until [[ -e $work/$name.env ]]; do
        if ! kill -0 "${desktops[i]}" 2>/dev/null || ((SECONDS >= deadline)); then
            say "the $name desktop did not start:"
            cat "$work/$name.desktop.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    # shellcheck disable=SC1090
    source "$work/$name.env"
    display[$name]=$DISPLAY
    x_server[$name]=$X_SERVER_PID
    window_manager[$name]=$WINDOW_MANAGER_PID
    wine_run[$name]=$work/$name.wine-run
done

on() {
    local name=$1
    shift
    env DISPLAY="${display[$name]}" "$@"
}

# The visible X window titled as given on the named desktop, once it is there.
window_on() {
    local name=$1 wanted=$2 id='' deadline=$((SECONDS + 30))
    until id=$(on "$name" xdotool search --onlyvisible --name "^$wanted\$" 2>/dev/null | head -n 1) &&
        [[ -n $id ]]; do
        ((SECONDS < deadline)) || { say "no window titled '$wanted' on the $name desktop"; exit 1; }
        sleep 0.1
    done
    echo "$id"
}

# Every thread's voluntary context switches and scheduled nanoseconds so far.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ {n += $2} END {print n + 0}'
}
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f\n", ns}'
}

# The wineserver of the named desktop's prefix.
wineserver_of() {
    local prefix pid
    prefix=$("${wine_run[$1]}" --prefix)
    for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
            echo "$pid"
            return
        fi
    done
}

readonly layout=$(on "${names[0]}" "${wine_run[${names[0]}]}" "$layout_exe" 96 2>/dev/null |
    tr -d '\r' || true)
readonly title=$(sed -n 's/^title //p' <<<"$layout")
read -r start_left start_top start_width start_height < <(
    awk '$1 == "control" && $2 == "StartStop" {print $3, $4, $5, $6}' <<<"$layout")
[[ -n $title && -n $start_left ]] || { say "cannot read orvel's layout"; exit 1; }

declare -A program wineserver
for name in "${names[@]}"; do
    case $name in
        orvel-*) args=("$orvel_exe") ;;
        timer-running*) args=("$timer_exe") ;;
        timer-stopped*) args=("$timer_exe" --stopped) ;;
    esac
    # The program's process, once env, the script and wine have each replaced themselves with the
    # next.
    env DISPLAY="${display[$name]}" "${wine_run[$name]}" "${args[@]}" \
        >>"$work/$name.programs.log" 2>&1 &
    program[$name]=$!
done
for name in "${names[@]}"; do
    case $name in
        orvel-*) window_on "$name" "$title" >/dev/null ;;
        timer-*) window_on "$name" 'Orvel bench timer' >/dev/null ;;
    esac
    wineserver[$name]=$(wineserver_of "$name")
    [[ -n ${wineserver[$name]} ]] || { say "cannot find the $name desktop's wineserver"; exit 1; }
done
for name in "${names[@]}"; do
    [[ $name == orvel-running* ]] || continue
    window=$(window_on "$name" "$title")
    read -r frame_left frame_top _ < <(on "$name" "${wine_run[$name]}" "$probe_exe" frame "$title" |
        tr -d '\r')
    on "$name" xdotool mousemove --window "$window" \
        $((frame_left + start_left + start_width / 2)) $((frame_top + start_top + start_height / 2)) \
        click 1 mousemove --window "$window" 400 400
done
sleep "$warm_up_s"

watched=()
for name in "${names[@]}"; do
    watched+=("${program[$name]}" "${wineserver[$name]}" "${x_server[$name]}" "${window_manager[$name]}")
done
declare -A switches_before switches_after cpu_before cpu_after
started_ns=$(date +%s%N)
for pid in "${watched[@]}"; do
    switches_before[$pid]=$(switches "$pid")
    cpu_before[$pid]=$(cpu_ns "$pid")
done
sleep "$seconds"
for pid in "${watched[@]}"; do
    switches_after[$pid]=$(switches "$pid")
    cpu_after[$pid]=$(cpu_ns "$pid")
done
ended_ns=$(date +%s%N)
for name in "${names[@]}"; do
    kill -0 "${program[$name]}" 2>/dev/null || { say "the program on the $name desktop ended"; exit 1; }
done

wakeups() {
    awk -v a="${switches_before[$1]}" -v b="${switches_after[$1]}" -v t=$((ended_ns - started_ns)) \
        'BEGIN {printf "%.2f\n", (b - a) / (t / 1e9)}'
}
cpu() {
    awk -v a="${cpu_before[$1]}" -v b="${cpu_after[$1]}" -v t=$((ended_ns - started_ns)) \
        'BEGIN {printf "%.3f\n", (b - a) / t * 1000}'
}
# figures_of FORMAT KIND WHAT: the median of the kind's copies, then each. WHAT is program,
# wineserver or desktop (the X server and the window manager, added up); FORMAT's figure is wakeups
# a second, or with a %.3f format CPU milliseconds a second.
figures_of() {
    local format=$1 kind=$2 what=$3 name figure figures=() measure=wakeups
    [[ $format == %.3f ]] && measure=cpu
    for name in "${names[@]}"; do
        [[ $name == "$kind"[0-9]* ]] || continue
        case $what in
            program) figure=$($measure "${program[$name]}") ;;
            wineserver) figure=$($measure "${wineserver[$name]}") ;;
            desktop) figure=$(awk -v x="$($measure "${x_server[$name]}")" \
                -v wm="$($measure "${window_manager[$name]}")" "BEGIN {printf \"$format\n\", x + wm}") ;;
        esac
        figures+=("$figure")
    done
    local middle
    middle=$(printf '%s\n' "${figures[@]}" | sort -n | awk -v f="$format" '{v[NR] = $1}
        END {printf f "\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
    echo "$middle ($(printf '%s, ' "${figures[@]}" | sed 's/, $//'))"
}
ratio() {
    awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN {if (b + 0 == 0) print "n/a"; else printf "%.2f\n", a / b}'
}
verdict() {
    awk -v v="${1%% *}" -v limit="$2" 'BEGIN {print (v + 0 <= limit + 0) ? "holds" : "missed"}'
}
limit() {
    awk -v v="${1%% *}" -v times="$2" -v plus="${3:-0}" 'BEGIN {printf "%.2f\n", v * times + plus}'
}

orvel_wake=$(figures_of %.2f orvel-running program)
timer_wake=$(figures_of %.2f timer-running program)
orvel_server=$(figures_of %.2f orvel-running wineserver)
timer_server=$(figures_of %.2f timer-running wineserver)
orvel_desk=$(figures_of %.2f orvel-running desktop)
timer_desk=$(figures_of %.2f timer-running desktop)
orvel_cpu=$(figures_of %.3f orvel-running program)
timer_cpu=$(figures_of %.3f timer-running program)
orvel_server_cpu=$(figures_of %.3f orvel-running wineserver)
timer_server_cpu=$(figures_of %.3f timer-running wineserver)
orvel_desk_cpu=$(figures_of %.3f orvel-running desktop)
timer_desk_cpu=$(figures_of %.3f timer-running desktop)
stopped_wake=$(figures_of %.2f orvel-stopped program)
floor_wake=$(figures_of %.2f timer-stopped program)
stopped_server=$(figures_of %.2f orvel-stopped wineserver)
floor_server=$(figures_of %.2f timer-stopped wineserver)
stopped_desk=$(figures_of %.2f orvel-stopped desktop)
floor_desk=$(figures_of %.2f timer-stopped desktop)
stopped_cpu=$(figures_of %.3f orvel-stopped program)
floor_cpu=$(figures_of %.3f timer-stopped program)

wake_limit=$(limit "$timer_wake" 2)
server_limit=$(limit "$timer_server" 1.5)
desk_limit=$(limit "$timer_desk" 2 1)
# Stopped, orvel.exe should cost what a window that does nothing costs: a tenth more than the
# floor, or a fifth of a wakeup, for the copies' noise.
stopped_limit=$(limit "$floor_wake" 1 0.2)
stopped_server_limit=$(limit "$floor_server" 1.1)
stopped_desk_limit=$(limit "$floor_desk" 1 0.2)
readonly floor_name="Win32 window without a timer, Wine's floor"
readonly timer_name="Win32 timer on a 1 s SetTimer"
cat <<EOF
| Windows, under Wine $(wine --version 2>/dev/null | sed 's/^wine-//'): orvel.exe wakeups while running (/s) | $orvel_wake | $timer_wake ($timer_name) | $(ratio "$orvel_wake" "$timer_wake") | ≤ 2 × ($wake_limit) — $(verdict "$orvel_wake" "$wake_limit") |
| Windows: wineserver wakeups, orvel.exe running (/s) | $orvel_server | $timer_server (beside the $timer_name) | $(ratio "$orvel_server" "$timer_server") | ≤ 1.5 × ($server_limit) — $(verdict "$orvel_server" "$server_limit") |
| Windows: X server + window manager wakeups, orvel.exe running (/s) | $orvel_desk | $timer_desk (beside the $timer_name) | $(ratio "$orvel_desk" "$timer_desk") | ≤ 2 × + 1 ($desk_limit) — $(verdict "$orvel_desk" "$desk_limit") |
| Windows: CPU of orvel.exe while running (ms/s) | $orvel_cpu | $timer_cpu ($timer_name) | $(ratio "$orvel_cpu" "$timer_cpu") | |
| Windows: CPU of the wineserver, orvel.exe running (ms/s) | $orvel_server_cpu | $timer_server_cpu (beside the $timer_name) | $(ratio "$orvel_server_cpu" "$timer_server_cpu") | |
| Windows: CPU of the X server + window manager, orvel.exe running (ms/s) | $orvel_desk_cpu | $timer_desk_cpu (beside the $timer_name) | $(ratio "$orvel_desk_cpu" "$timer_desk_cpu") | |
| Windows: orvel.exe wakeups while stopped (/s) | $stopped_wake | $floor_wake ($floor_name) | | no more than the floor ($stopped_limit) — $(verdict "$stopped_wake" "$stopped_limit") |
| Windows: wineserver wakeups, orvel.exe stopped (/s) | $stopped_server | $floor_server (beside the $floor_name) | $(ratio "$stopped_server" "$floor_server") | no more than the floor ($stopped_server_limit) — $(verdict "$stopped_server" "$stopped_server_limit") |
| Windows: X server + window manager wakeups, orvel.exe stopped (/s) | $stopped_desk | $floor_desk (beside the $floor_name) | | no more than the floor ($stopped_desk_limit) — $(verdict "$stopped_desk" "$stopped_desk_limit") |
| Windows: CPU of orvel.exe while stopped (ms/s) | $stopped_cpu | $floor_cpu ($floor_name) | | |
EOF
