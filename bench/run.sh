#!/usr/bin/env bash
# Measures what orvel costs while it waits, beside the floors that it is held against, and prints
# one markdown table. Everything that is compared runs at the same time, each on a desktop of its
# own (a private X server and openbox, started by tests/harness/with-desktop.sh), so that the
# machine's noise falls on both sides of every comparison alike:
#
#   running1…   orvel, START pressed; the first logs when its big digits change
#   stopped1…   orvel as it starts
#   counting1…  a plain Qt window that shows a new second every second in orvel's big digits, with
#               the same 50 ms precise timer, on a desktop of its own like each counting orvel so
#               that what its X server and window manager spend on it is measured the same way
#   reference   as many Qt windows with a 50 ms precise timer that does nothing, and two C loops
#               that wake every 50 ms and every second; start-up is timed here before the minute
#               begins
#   second1…    the counting Qt window with a timer that fires once a second instead, just after
#               each whole second of the wall clock, where orvel's ticks come; as many copies, each
#               on a desktop of its own too
#   sound       a sound server with a null sink, alone, then with an orvel in the alert (duration
#               0), then with that orvel stopped again; beside the warm-up
#   ktimer      KDE's KTimer, idle, where it is installed
#   crowd       sixteen orvels, stopped, and another always-on-top window that raises itself every
#               100 ms, then the orvels alone once it has gone; beside the warm-up
#
# Orvel is held to the floor that does the same work: while it counts, to the counting window,
# which costs what the idle one costs plus one new text a second; at start-up, to the window that
# shows one label, since any window that shows text reads the font database first. The idle and
# empty windows stay in the table to show how far each floor lies above the bare one.
#
# Of each kind there are several copies (eight unless asked): the table gives their median and each
# of them. How far copies of one program differ shows how far the machine's noise goes, and the
# median keeps one copy that the scheduler treated unlike the others from deciding a ratio. Eight
# copies, and 25 start-ups of each program, are as many as a ratio needs to hold from run to run
# (bench/README.md, "How it measures", gives the spread that settled both).
#
# The minute that the targets are held to comes after a minute of counting, beside which the sound
# desktop's part runs, so that the minute holds what a timer on screen for hours spends. The first
# minute is measured and shown too: it shows whether anything comes to be done once a run.
#
# Wakeups are counted as every thread's voluntary context switches: a thread that sleeps in poll or
# clock_nanosleep and is woken switches out once for each wakeup, while preemption by other load is
# involuntary and left out. Every thread is read at the start and the end of a span, and once a
# second between them, so that a thread that ends meanwhile still counts up to its last second and
# one that starts counts from nothing.
#
# Last, once the Linux programs have ended, bench/wine.sh measures orvel.exe under Wine beside the
# plainest Win32 timer, each in a Wine prefix and on a desktop of its own, and adds its rows.
#
# Usage: bench/run.sh [--build-dir DIR] [--orvel PROGRAM] [--seconds N] [--warm-up N] [--runs N]
#                     [--copies N] [--alert-seconds N] [--windows-copies N]
#                     [--crowd-seconds N]
#   --build-dir DIR  build there (configured for Release if new) instead of the release preset
#   --orvel PROGRAM  measure this orvel binary instead of the one just built
#   --seconds N      length of the CPU measurement (60)
#   --warm-up N      seconds of counting before it, measured apart (60)
#   --runs N         start-ups of each program, alternating (25)
#   --copies N       copies of each program measured through the minute: orvel running, orvel
#                    stopped, the counting Qt windows and the idle one (8)
#   --alert-seconds N  length of each of the sound desktop's windows: the server alone, orvel in
#                    the alert, and stopped again from 5 s after STOP (15)
#   --windows-copies N  copies of each program that bench/wine.sh measures under Wine (3)
#   --crowd-seconds N  length of each of the crowd desktop's windows: the rival raising itself, and
#                    the orvels alone from 1 s after it has gone (15)
set -euo pipefail

readonly root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly harness=$root/tests/harness/with-desktop.sh
readonly settle_s=2

say() {
    echo "bench/run.sh: $*" >&2
}

usage() {
    sed -n '/^# Usage:/,/^[^#]/s/^# \{0,1\}//p' "$0"
}

build_dir= orvel= seconds=60 warm_up=60 runs=25 copies=8 alert_seconds=15 windows_copies=3
crowd_seconds=15
# The orvels on the crowd desktop.
readonly crowd=16
while (($# > 0)); do
    case $1 in
        --build-dir) build_dir=${2:?--build-dir needs a folder}; shift ;;
        --orvel) orvel=${2:?--orvel needs a program}; shift ;;
        --seconds) seconds=${2:?--seconds needs a number}; shift ;;
        --warm-up) warm_up=${2:?--warm-up needs a number}; shift ;;
        --runs) runs=${2:?--runs needs a number}; shift ;;
        --copies) copies=${2:?--copies needs a number}; shift ;;
        --alert-seconds) alert_seconds=${2:?--alert-seconds needs a number}; shift ;;
        --windows-copies) windows_copies=${2:?--windows-copies needs a number}; shift ;;
        --crowd-seconds) crowd_seconds=${2:?--crowd-seconds needs a number}; shift ;;
        -h | --help) usage; exit 0 ;;
        *) say "unknown argument $1"; usage >&2; exit 2 ;;
    esac
    shift
done

for tool in cmake Xvfb openbox xdotool xprop xmessage wmctrl pulseaudio pactl; do
    if ! command -v "$tool" >/dev/null; then
        say "$tool is missing; scripts/install-deps.sh installs it"
        exit 1
    fi
done

build_log=$(mktemp -t orvel-bench-build.XXXXXX)
if ! if [[ -z $build_dir ]]; then
    (cd "$root" && cmake --preset release -DORVEL_BUILD_BENCH=ON &&
        cmake --build --preset release)
elif [[ -f $build_dir/CMakeCache.txt ]]; then
    cmake -B "$build_dir" -DORVEL_BUILD_BENCH=ON && cmake --build "$build_dir"
else
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DORVEL_WARNINGS_AS_ERRORS=ON -DORVEL_BUILD_BENCH=ON && cmake --build "$build_dir"
fi >"$build_log" 2>&1; then
    cat "$build_log" >&2
    rm -f "$build_log"
    say "the build failed"
    exit 1
fi
# orvel.exe and what bench/wine.sh sets beside it, cross-built in the Windows preset.
readonly windows_targets=(orvel orvel_bench_win32_timer orvel_window_probe orvel_print_layout)
if ! (cd "$root" && cmake --preset windows && cmake --build --preset windows --target \
    "${windows_targets[@]}") >"$build_log" 2>&1; then
    cat "$build_log" >&2
    rm -f "$build_log"
    say "the Windows build failed (scripts/install-deps.sh scripts/packages-windows.txt installs" \
        "what it needs)"
    exit 1
fi
rm -f "$build_log"
build_dir=${build_dir:-$root/build/release}
orvel=${orvel:-$build_dir/app/orvel}
readonly tools=$build_dir/bench
for program in "$orvel" "$tools/orvel_bench_qt_window" "$tools/orvel_bench_bare_loop" \
    "$tools/orvel_bench_until_viewable" "$tools/orvel_bench_damage_times"; do
    if [[ ! -x $program ]]; then
        say "$program was not built"
        exit 1
    fi
done

# The window's title and its controls' places in the client area, as the control table has them.
readonly layout=$("$build_dir/ui/controls/orvel_print_layout")
readonly title=$(sed -n 's/^title //p' <<<"$layout")
place() {
    awk -v name="$1" '$1 == "control" && $2 == name {print $3, $4, $5, $6}' <<<"$layout"
}
# The middle of a control.
middle() {
    local left top width height
    read -r left top width height < <(place "$1")
    echo $((left + width / 2)) $((top + height / 2))
}
read -r -a tempo_rect < <(place Tempo)
read -r start_x start_y < <(middle StartStop)
read -r piu_x piu_y < <(middle Piu)
read -r durata_x durata_y < <(middle Durata)
readonly tempo_rect start_x start_y piu_x piu_y durata_x durata_y

work=$(mktemp -d -t orvel-bench.XXXXXX)
readonly work
desktops=()
programs=()

stop_program() {
    kill -TERM "$1" 2>/dev/null || return 0
    wait "$1" 2>/dev/null || true
}

finish() {
    local status=$?
    local pid
    if [[ -n ${alert_pid:-} ]]; then
        kill -TERM "$alert_pid" 2>/dev/null || true
    fi
    if [[ -n ${crowd_pid:-} ]]; then
        kill -TERM "$crowd_pid" 2>/dev/null || true
    fi
    # What the sound and the crowd desktops' parts started, themselves not this shell's children.
    for file in "$work/alert.programs" "$work/crowd.programs"; do
        if [[ -f $file ]]; then
            while read -r pid; do
                kill -TERM "$pid" 2>/dev/null || true
            done <"$file"
        fi
    done
    for pid in "${programs[@]}"; do
        stop_program "$pid"
    done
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

# --- Desktops ---------------------------------------------------------------------------------

declare -A display runtime bus x_server window_manager pulse_server pulse_config pulse_cookie
declare -A sound_server

# start_desktop NAME [OPTION...], the options for tests/harness/with-desktop.sh.
start_desktop() {
    "$harness" "${@:2}" -- "$root/bench/hold-desktop.sh" "$work" "$1" $$ \
        >"$work/$1.desktop.log" 2>&1 &
    desktops+=($!)
}

await_desktop() {
    local name=$1 pid=$2
    local deadline=$((SECONDS + 30))
    until [[ -e $work/$name.env ]]; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
            say "the $name desktop did not start:"
            cat "$work/$name.desktop.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    local DISPLAY XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS X_SERVER_PID WINDOW_MANAGER_PID
    local PULSE_SERVER PULSE_CLIENTCONFIG PULSE_COOKIE SOUND_SERVER_PID
    # shellcheck disable=SC1090
    source "$work/$name.env"
    display[$name]=$DISPLAY
    runtime[$name]=$XDG_RUNTIME_DIR
    bus[$name]=$DBUS_SESSION_BUS_ADDRESS
    x_server[$name]=$X_SERVER_PID
    window_manager[$name]=$WINDOW_MANAGER_PID
    pulse_server[$name]=$PULSE_SERVER
    pulse_config[$name]=$PULSE_CLIENTCONFIG
    pulse_cookie[$name]=$PULSE_COOKIE
    sound_server[$name]=$SOUND_SERVER_PID
}

# The command prefix, in on_env, that runs a program on the named desktop, for programs started
# in the background too: env replaces itself with the program, so $! is the program's pid.
on_env() {
    local name=$1
    on_env=(env -u WAYLAND_DISPLAY -u PULSE_COOKIE DISPLAY="${display[$name]}"
        XDG_RUNTIME_DIR="${runtime[$name]}" DBUS_SESSION_BUS_ADDRESS="${bus[$name]}"
        PULSE_SERVER="${pulse_server[$name]}" PULSE_CLIENTCONFIG="${pulse_config[$name]}")
    if [[ -n ${pulse_cookie[$name]} ]]; then
        on_env+=(PULSE_COOKIE="${pulse_cookie[$name]}")
    fi
}
# Runs a command on the named desktop.
on() {
    on_env "$1"
    "${on_env[@]}" "${@:2}"
}

if ! [[ $copies =~ ^[1-9][0-9]*$ ]]; then
    say "--copies needs a whole number of at least 1"
    exit 2
fi
running_names=() stopped_names=() counting_names=() second_names=()
for ((copy = 1; copy <= copies; copy++)); do
    running_names+=("running$copy")
    stopped_names+=("stopped$copy")
    counting_names+=("counting$copy")
    second_names+=("second$copy")
done
# KTimer only where it is installed: no package list brings it.
ktimer_names=()
if command -v ktimer >/dev/null; then
    ktimer_names=(ktimer)
fi
readonly names=("${running_names[@]}" "${stopped_names[@]}" "${counting_names[@]}" reference
    "${second_names[@]}" crowd "${ktimer_names[@]}")
for name in "${names[@]}"; do
    start_desktop "$name"
done
start_desktop sound --sound
for i in "${!names[@]}"; do
    await_desktop "${names[i]}" "${desktops[i]}"
done
await_desktop sound "${desktops[-1]}"
if [[ -z ${sound_server[sound]} ]]; then
    say "cannot find the sound server among the sound desktop's processes"
    exit 1
fi

# --- Figures ----------------------------------------------------------------------------------

# CPU time of every thread of a process so far, in nanoseconds: what the scheduler counted, which
# is what utime + stime in /proc/PID/stat add up to, without their rounding to clock ticks.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f\n", ns}'
}

# Kilobytes: resident, private clean and private dirty. Clean private pages are those of the
# program's files that no other process has mapped, so that figure depends on what else runs.
memory_kb() {
    awk '/^Rss:/ {rss = $2} /^Private_Clean:/ {clean = $2} /^Private_Dirty:/ {dirty = $2}
         END {print rss, clean, dirty}' /proc/"$1"/smaps_rollup
}

# copies_of FORMAT FIGURE...: the median of the figures, in the printf format given, then each.
copies_of() {
    local middle
    middle=$(printf '%s\n' "${@:2}" | sort -n | awk '{v[NR] = $1}
        END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
    # shellcheck disable=SC2059
    printf "$1 (%s)\n" "$middle" "$(printf '%s, ' "${@:2}" | sed 's/, $//')"
}

# Every watched thread's voluntary context switches so far, a line each: TIME PID TID COUNT. The
# processes watched are those listed in $work/watched; one that has gone is left out.
switches() {
    local now pid files=()
    now=$(date +%s%N)
    while read -r pid; do
        files+=(/proc/"$pid"/task/*/status)
    done <"$work/watched"
    { grep -Hs '^voluntary_ctxt_switches:' "${files[@]}" || true; } |
        awk -v t="$now" -F '[/:[:space:]]+' '{print t, $3, $5, $NF}'
}
watch_pids() {
    printf '%s\n' "$@" >>"$work/watched"
}
# Marks one end of a window of wakeups.
snapshot() {
    switches >"$work/switches.$1.part"
    mv "$work/switches.$1.part" "$work/switches.$1"
}

# Wakeups a second of a process between two snapshots: for each of its threads, the count at the
# end less the count at the start; a thread that started meanwhile counts from nothing, and one that
# ended meanwhile up to the last second in which it was seen.
wakeups() {
    local from=$work/switches.$1 to=$work/switches.$2
    awk -v pid="$3" -v from="$from" -v to="$to" '
        FILENAME == from {t0 = $1; if ($2 == pid) base[$3] = $4; next}
        FILENAME == to {t1 = $1; if ($2 == pid) {last[$3] = $4; ended[$3] = 1}; next}
        $2 == pid && $1 > t0 && $1 < t1 && !($3 in ended) {last[$3] = $4}
        END {
            for (tid in last) {n += last[tid] - ((tid in base) ? base[tid] : 0); seen = 1}
            if (!seen || t1 <= t0) print "n/a"; else printf "%.2f\n", n / ((t1 - t0) / 1e9)
        }' "$from" "$to" "$work/switches.periodic"
}
# wakeups_of FROM TO PID...: the median of the processes' wakeups a second, then each of them.
wakeups_of() {
    local pid figures=()
    for pid in "${@:3}"; do
        figures+=("$(wakeups "$1" "$2" "$pid")")
    done
    copies_of %.2f "${figures[@]}"
}
# The same for desktops: the X server's and the window manager's wakeups added together.
desktop_wakeups_of() {
    local name figures=()
    for name in "${@:3}"; do
        figures+=("$(awk -v x="$(wakeups "$1" "$2" "${x_server[$name]}")" \
            -v wm="$(wakeups "$1" "$2" "${window_manager[$name]}")" \
            'BEGIN {if (x == "n/a" || wm == "n/a") print "n/a"; else printf "%.2f\n", x + wm}')")
    done
    copies_of %.2f "${figures[@]}"
}

median() {
    sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2];
                                     else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Nearest rank.
percentile() {
    sort -n | awk -v p="$1" '{v[NR] = $1}
        END {if (NR == 0) {print "n/a"; exit} r = int(p * NR + 0.999999); if (r < 1) r = 1;
             printf "%.1f\n", v[r]}'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (a == "n/a" || b == "n/a" || b + 0 == 0) print "n/a";
                                    else printf "%.2f\n", a / b}'
}

# "holds" when the figure, as the table prints it, is at most the limit; "missed" otherwise.
verdict() {
    awk -v v="$1" -v limit="$2" 'BEGIN {if (v == "n/a" || v == "" || limit == "n/a")
                                            print "not measured";
                                        else if (v + 0 <= limit + 0) print "holds";
                                        else print "missed"}'
}

# Starts a program on a desktop and waits until its window is viewable; sets started_pid, and
# started_ms to the milliseconds that took.
start_visible() {
    local name=$1
    shift
    local out=$work/$name.viewable
    rm -f "$out"
    on_env "$name"
    "${on_env[@]}" "$tools/orvel_bench_until_viewable" "$out" "$@" \
        >>"$work/$name.programs.log" 2>&1 &
    started_pid=$!
    local deadline=$((SECONDS + 15))
    until [[ -s $out ]]; do
        if ! kill -0 "$started_pid" 2>/dev/null || ((SECONDS >= deadline)); then
            say "$* showed no window on the $name desktop:"
            tail -n 20 "$work/$name.programs.log" >&2
            stop_program "$started_pid"
            exit 1
        fi
        sleep 0.01
    done
    started_ms=$(<"$out")
}

# The X id of a program's window titled as given.
window_of() {
    on "$1" xdotool search --sync --all --onlyvisible --pid "$2" --name "$3" | head -n 1
}

# --- Start-up, alternating --------------------------------------------------------------------

# Each run starts the three in turn, the order reversed every other run, so that a drift in the
# machine's speed falls on all of them alike.
startup_orvel=() startup_empty=() startup_label=()
startup_one() {
    case $1 in
        orvel) start_visible reference "$orvel" ;;
        empty) start_visible reference "$tools/orvel_bench_qt_window" ;;
        label) start_visible reference "$tools/orvel_bench_qt_window" --label ;;
    esac
    stop_program "$started_pid"
    case $1 in
        orvel) startup_orvel+=("$started_ms") ;;
        empty) startup_empty+=("$started_ms") ;;
        label) startup_label+=("$started_ms") ;;
    esac
}
for ((run = 0; run < runs; run++)); do
    if ((run % 2 == 0)); then
        order=(orvel empty label)
    else
        order=(label empty orvel)
    fi
    for program in "${order[@]}"; do
        startup_one "$program"
    done
done

# --- The minute -------------------------------------------------------------------------------

# Clicks a point of a window's client area on a desktop, then leaves the pointer outside it.
click_at() {
    on "$1" xdotool mousemove --window "$2" "$3" "$4" click 1 mousemove --window "$2" 400 400
}

# Starts orvel on a desktop and presses START; sets started_pid. Where its digits change on screen
# goes to the named file, through the minute and the seconds before it.
start_running() {
    local name=$1 pixels=$2
    start_visible "$name" "$orvel"
    local pid=$started_pid
    programs+=("$pid")
    local window
    window=$(window_of "$name" "$pid" "^$title\$")
    if [[ -z $window ]]; then
        say "cannot find orvel's window on the $name desktop"
        exit 1
    fi
    on_env "$name"
    "${on_env[@]}" "$tools/orvel_bench_damage_times" "$window" "${tempo_rect[@]}" \
        $((warm_up + seconds + 3 * settle_s + 10)) >"$pixels" 2>>"$work/$name.programs.log" &
    programs+=($!)
    sleep 0.2
    click_at "$name" "$window" "$start_x" "$start_y"
    local deadline=$((SECONDS + 5))
    until [[ -s $pixels ]]; do
        if ((SECONDS >= deadline)); then
            say "pressing START on the $name desktop did not start the count"
            exit 1
        fi
        sleep 0.1
    done
    started_pid=$pid
}

# Whether the sound desktop's server plays anything: a stream, or a sample from its cache, is a
# sink input while it plays.
sound_playing() {
    on sound pactl list short sink-inputs | grep -q .
}

# On the sound desktop: the server alone, then an orvel in the alert (the duration set to 0 in the
# expanded view, then START), then the same orvel stopped from 5 s after STOP. It runs beside the
# warm-up, in a process of its own, and marks each window with a pair of snapshots.
watch_alert() {
    snapshot sound-alone.start
    sleep "$alert_seconds"
    snapshot sound-alone.end
    start_visible sound "$orvel"
    local pid=$started_pid
    echo "$pid" >>"$work/alert.programs"
    echo "$pid" >"$work/alert.pid"
    watch_pids "$pid"
    local window
    window=$(window_of sound "$pid" "^$title\$")
    if [[ -z $window ]]; then
        say "cannot find orvel's window on the sound desktop"
        exit 1
    fi
    click_at sound "$window" "$piu_x" "$piu_y"
    sleep 0.5
    on sound xdotool mousemove --window "$window" "$durata_x" "$durata_y" click 1 key ctrl+a \
        type 0
    sleep 0.5
    click_at sound "$window" "$start_x" "$start_y"
    # The frame turns red, with a tone, on every other counted second.
    local deadline=$((SECONDS + 10))
    until sound_playing; do
        if ((SECONDS >= deadline)); then
            say "orvel on the sound desktop played no tone with the duration set to 0"
            exit 1
        fi
        sleep 0.1
    done
    snapshot alert.start
    sleep "$alert_seconds"
    snapshot alert.end
    click_at sound "$window" "$start_x" "$start_y"
    sleep 5
    snapshot after-alert.start
    sleep "$alert_seconds"
    snapshot after-alert.end
}

# On the crowd desktop: sixteen orvels, then another always-on-top window that raises itself every
# 100 ms, then the orvels alone from 1 s after it has gone. The X server's and the window manager's
# CPU in each window goes to $work/crowd.figures. It runs beside the warm-up, in a process of its
# own.
watch_crowd() {
    local copy
    for ((copy = 1; copy <= crowd; copy++)); do
        start_visible crowd "$orvel"
        echo "$started_pid" >>"$work/crowd.programs"
    done
    sleep "$settle_s"
    on_env crowd
    "${on_env[@]}" xmessage -name rival -geometry +500+420 "A window that wants to be on top" \
        >>"$work/crowd.programs.log" 2>&1 &
    local rival_pid=$!
    echo "$rival_pid" >>"$work/crowd.programs"
    local rival
    rival=$(on crowd xdotool search --sync --classname '^rival$' | head -n 1)
    on crowd wmctrl -i -r "$rival" -b add,above
    sleep "$settle_s"
    local x=${x_server[crowd]} wm=${window_manager[crowd]} x0 wm0 x1 wm1 x2 wm2 x3 wm3 t0 t1 t2 t3
    local raises=()
    for ((copy = 0; copy < crowd_seconds * 10; copy++)); do
        raises+=(windowraise "$rival" sleep 0.1)
    done
    t0=$(date +%s%N) x0=$(cpu_ns "$x") wm0=$(cpu_ns "$wm")
    on crowd xdotool "${raises[@]}"
    t1=$(date +%s%N) x1=$(cpu_ns "$x") wm1=$(cpu_ns "$wm")
    stop_program "$rival_pid"
    sleep 1
    t2=$(date +%s%N) x2=$(cpu_ns "$x") wm2=$(cpu_ns "$wm")
    sleep "$crowd_seconds"
    t3=$(date +%s%N) x3=$(cpu_ns "$x") wm3=$(cpu_ns "$wm")
    awk -v t0="$t0" -v t1="$t1" -v t2="$t2" -v t3="$t3" -v x0="$x0" -v x1="$x1" -v x2="$x2" \
        -v x3="$x3" -v w0="$wm0" -v w1="$wm1" -v w2="$wm2" -v w3="$wm3" 'BEGIN {
            printf "%.3f %.3f %.3f %.3f\n", (x1 - x0) / (t1 - t0) * 1000, (w1 - w0) / (t1 - t0) * 1000,
                (x3 - x2) / (t3 - t2) * 1000, (w3 - w2) / (t3 - t2) * 1000}' >"$work/crowd.figures"
}

# The reference programs first, so that orvel's memory is counted beside one other Qt program
# only, as on a desktop where it shares the Qt libraries with something else: not with its twin,
# nor with the counting windows, which start once it has been counted.
start_visible reference "$tools/orvel_bench_qt_window" --timer
timer_pids=("$started_pid")
programs+=("$started_pid")
on_env reference
"${on_env[@]}" "$tools/orvel_bench_bare_loop" &
loop_pid=$!
programs+=("$loop_pid")
start_visible stopped1 "$orvel"
stopped_pids=("$started_pid")
programs+=("$started_pid")
sleep "$settle_s"
read -r orvel_rss orvel_clean orvel_dirty < <(memory_kb "${stopped_pids[0]}")
read -r timer_rss timer_clean timer_dirty < <(memory_kb "${timer_pids[0]}")

for ((copy = 2; copy <= copies; copy++)); do
    start_visible reference "$tools/orvel_bench_qt_window" --timer
    timer_pids+=("$started_pid")
    programs+=("$started_pid")
    start_visible "stopped$copy" "$orvel"
    stopped_pids+=("$started_pid")
    programs+=("$started_pid")
done
counting_pids=()
for name in "${counting_names[@]}"; do
    start_visible "$name" "$tools/orvel_bench_qt_window" --counting
    counting_pids+=("$started_pid")
    programs+=("$started_pid")
done
second_pids=()
for name in "${second_names[@]}"; do
    start_visible "$name" "$tools/orvel_bench_qt_window" --counting-each-second
    second_pids+=("$started_pid")
    programs+=("$started_pid")
done
on_env reference
"${on_env[@]}" "$tools/orvel_bench_bare_loop" 1000 &
second_loop_pid=$!
programs+=("$second_loop_pid")
ktimer_pid=
if ((${#ktimer_names[@]} > 0)); then
    # Not waited for: a KTimer that shows nothing leaves its row unmeasured, and the rest stands.
    on_env ktimer
    "${on_env[@]}" ktimer >>"$work/ktimer.programs.log" 2>&1 &
    ktimer_pid=$!
    programs+=("$ktimer_pid")
fi
QT_LOGGING_RULES="orvel.display.debug=true" QT_FORCE_STDERR_LOGGING=1 \
    start_running running1 "$work/pixels1"
running_pids=("$started_pid")
for ((copy = 2; copy <= copies; copy++)); do
    start_running "running$copy" "$work/pixels$copy"
    running_pids+=("$started_pid")
done
sleep "$settle_s"

measured=("${running_pids[@]}" "${stopped_pids[@]}" "${counting_pids[@]}" "${timer_pids[@]}"
    "$loop_pid" "${second_pids[@]}" "$second_loop_pid")
for name in "${names[@]}"; do
    measured+=("${x_server[$name]}" "${window_manager[$name]}")
done
watch_pids "${measured[@]}" $ktimer_pid "${sound_server[sound]}"
while [[ ! -e $work/stop ]]; do
    switches >>"$work/switches.periodic"
    sleep 1
done &
programs+=($!)
watch_alert &
alert_pid=$!
watch_crowd &
crowd_pid=$!
declare -A warm before after
warm_ns=$(date +%s%N)
for pid in "${measured[@]}"; do
    warm[$pid]=$(cpu_ns "$pid")
done
sleep "$warm_up"
log_from=$(wc -l <"$work/running1.programs.log")
pixel_from=$(wc -l <"$work/pixels1")
started_ns=$(date +%s%N)
for pid in "${measured[@]}"; do
    before[$pid]=$(cpu_ns "$pid")
done
snapshot minute.start
sleep "$seconds"
snapshot minute.end
for pid in "${measured[@]}"; do
    after[$pid]=$(cpu_ns "$pid")
done
ended_ns=$(date +%s%N)
log_to=$(wc -l <"$work/running1.programs.log")
pixel_to=$(wc -l <"$work/pixels1")
if ! wait "$alert_pid"; then
    say "the sound desktop's part failed:"
    tail -n 20 "$work/sound.programs.log" >&2 || true
    exit 1
fi
alert_pid=
if ! wait "$crowd_pid"; then
    say "the crowd desktop's part failed:"
    tail -n 20 "$work/crowd.programs.log" >&2 || true
    exit 1
fi
crowd_pid=
read -r crowd_x crowd_wm crowd_x_after crowd_wm_after <"$work/crowd.figures"
# Nor do the crowd's orvels stay for what is measured under Wine.
while read -r pid; do
    kill -TERM "$pid" 2>/dev/null || true
done <"$work/crowd.programs"
for pid in "${programs[@]}"; do
    stop_program "$pid"
done
programs=()
readonly windows=$root/build/windows
windows_rows=$("$root/bench/wine.sh" "$windows/app/orvel.exe" "$windows/bench/orvel_bench_win32_timer.exe" \
    "$windows/tests/app/win32/orvel_window_probe.exe" "$windows/ui/controls/orvel_print_layout.exe" \
    --seconds "$seconds" --copies "$windows_copies")

# Milliseconds of CPU per second of the minute, or with --warm-up of the counting before it.
rate() {
    if [[ ${2:-} == --warm-up ]]; then
        awk -v a="${warm[$1]}" -v b="${before[$1]}" -v t=$((started_ns - warm_ns)) \
            'BEGIN {printf "%.3f\n", (t > 0) ? (b - a) / t * 1000 : 0}'
        return
    fi
    awk -v a="${before[$1]}" -v b="${after[$1]}" -v t=$((ended_ns - started_ns)) \
        'BEGIN {printf "%.3f\n", (b - a) / t * 1000}'
}
sum() {
    awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f\n", a + b}'
}

# rates_of [--warm-up] PID...
rates_of() {
    local when=
    if [[ $1 == --warm-up ]]; then
        when=--warm-up
        shift
    fi
    local pid figures=()
    for pid in "$@"; do
        figures+=("$(rate "$pid" $when)")
    done
    copies_of %.3f "${figures[@]}"
}
cpu_running=$(rates_of "${running_pids[@]}")
cpu_stopped=$(rates_of "${stopped_pids[@]}")
cpu_counting=$(rates_of "${counting_pids[@]}")
cpu_timer=$(rates_of "${timer_pids[@]}")
warm_running=$(rates_of --warm-up "${running_pids[@]}")
warm_counting=$(rates_of --warm-up "${counting_pids[@]}")
cpu_loop=$(rate "$loop_pid")
cpu_second=$(rates_of "${second_pids[@]}")
declare -A x_rate wm_rate desk_rate
for name in "${names[@]}"; do
    x_rate[$name]=$(rate "${x_server[$name]}")
    wm_rate[$name]=$(rate "${window_manager[$name]}")
    desk_rate[$name]=$(sum "${x_rate[$name]}" "${wm_rate[$name]}")
done

# The lines that a file gained during the minute.
minute_lines() {
    sed -n "$(($2 + 1)),$3p" "$1"
}
log_latency=$(minute_lines "$work/running1.programs.log" "$log_from" "$log_to" |
    sed -n 's/^orvel\.display: .* \([0-9][0-9.]*\) ms after its second$/\1/p')
pixel_latency=$(minute_lines "$work/pixels1" "$pixel_from" "$pixel_to")
desk_running=() desk_stopped=() desk_counting=()
for name in "${running_names[@]}"; do
    desk_running+=("${desk_rate[$name]}")
done
for name in "${stopped_names[@]}"; do
    desk_stopped+=("${desk_rate[$name]}")
done
for name in "${counting_names[@]}"; do
    desk_counting+=("${desk_rate[$name]}")
done
x_running=$(copies_of %.3f "${desk_running[@]}")
x_stopped=$(copies_of %.3f "${desk_stopped[@]}")
x_counting=$(copies_of %.3f "${desk_counting[@]}")

# Wakeups a second: through the minute, and in the sound desktop's windows.
minute_wakeups() {
    wakeups_of minute.start minute.end "$@"
}
wake_running=$(minute_wakeups "${running_pids[@]}")
wake_stopped=$(minute_wakeups "${stopped_pids[@]}")
wake_counting=$(minute_wakeups "${counting_pids[@]}")
wake_timer=$(minute_wakeups "${timer_pids[@]}")
wake_second=$(minute_wakeups "${second_pids[@]}")
wake_loop=$(wakeups minute.start minute.end "$loop_pid")
wake_second_loop=$(wakeups minute.start minute.end "$second_loop_pid")
wake_ktimer="not installed"
if [[ -n $ktimer_pid ]]; then
    wake_ktimer=$(wakeups minute.start minute.end "$ktimer_pid")
fi
desk_wake_running=$(desktop_wakeups_of minute.start minute.end "${running_names[@]}")
desk_wake_stopped=$(desktop_wakeups_of minute.start minute.end "${stopped_names[@]}")
desk_wake_counting=$(desktop_wakeups_of minute.start minute.end "${counting_names[@]}")
desk_wake_reference=$(desktop_wakeups_of minute.start minute.end reference)
desk_wake_second=$(desktop_wakeups_of minute.start minute.end "${second_names[@]}")
alert_orvel=$(<"$work/alert.pid")
wake_alert=$(wakeups alert.start alert.end "$alert_orvel")
wake_after_alert=$(wakeups after-alert.start after-alert.end "$alert_orvel")
sound_alone=$(wakeups sound-alone.start sound-alone.end "${sound_server[sound]}")
sound_alert=$(wakeups alert.start alert.end "${sound_server[sound]}")
sound_after=$(wakeups after-alert.start after-alert.end "${sound_server[sound]}")

# --- The table --------------------------------------------------------------------------------

mib() {
    awk -v k="$1" 'BEGIN {printf "%.1f\n", k / 1024}'
}
# Private memory: the total, then clean + dirty.
private_mib() {
    echo "$(mib "$(($1 + $2))") ($(mib "$1") + $(mib "$2"))"
}

startup_o=$(printf '%s\n' "${startup_orvel[@]}" | median)
startup_e=$(printf '%s\n' "${startup_empty[@]}" | median)
startup_l=$(printf '%s\n' "${startup_label[@]}" | median)
log_p50=$(percentile 0.50 <<<"$log_latency")
log_p99=$(percentile 0.99 <<<"$log_latency")
pixel_p50=$(percentile 0.50 <<<"$pixel_latency")
pixel_p99=$(percentile 0.99 <<<"$pixel_latency")
log_count=$(grep -c . <<<"$log_latency" || true)
pixel_count=$(grep -c . <<<"$pixel_latency" || true)

# The ratios that the targets are held to, as the table prints them.
startup_vs_label=$(ratio "$startup_o" "$startup_l")
running_vs_counting=$(ratio "${cpu_running%% *}" "${cpu_counting%% *}")
running_vs_second=$(ratio "${cpu_running%% *}" "${cpu_second%% *}")
orvel_rss_mib=$(mib "$orvel_rss")
orvel_private_mib=$(mib $((orvel_clean + orvel_dirty)))
# While stopped orvel should leave its desktop as quiet as the reference one: a rate as the table
# prints it, at most the reference desktop's.
stopped_limit=${desk_rate[reference]}
# The sound server, once the alert is over, back to within a wakeup a second of what it did alone.
sound_limit=$(awk -v w="$sound_alone" 'BEGIN {if (w == "n/a") print w; else printf "%.2f\n", w + 1}')

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
# What orvel_bench_until_viewable's watcher could do, which it would have said in the logs.
if chrt -f 1 true 2>/dev/null; then
    watcher="the start-up watcher at a real-time priority"
else
    watcher="the start-up watcher without a real-time priority (not allowed here)"
fi
qt_version=$(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)

cat <<EOF
Machine: ${cpu_model:-unknown CPU}, $(nproc) cores, Linux $(uname -r), Qt $qt_version;
Xvfb and openbox; $watcher.
CPU over ${seconds} s after ${warm_up} s of counting, all programs at once.

| Measure | orvel | Reference | orvel ÷ reference | Target |
|---|---|---|---|---|
| Start-up, exec to viewable window (ms, median of $runs) | $startup_o | $startup_l (Qt window showing one label) | $startup_vs_label | ≤ 1.1 × — $(verdict "$startup_vs_label" 1.1) |
| Start-up of an empty Qt window (ms, median of $runs) | | $startup_e | $(ratio "$startup_o" "$startup_e") | |
| Resident memory after start (MiB) | $orvel_rss_mib | $(mib "$timer_rss") (Qt window with timer) | | ≤ 40 — $(verdict "$orvel_rss_mib" 40) |
| Private memory after start, clean + dirty (MiB) | $(private_mib "$orvel_clean" "$orvel_dirty") | $(private_mib "$timer_clean" "$timer_dirty") (Qt window with timer) | | ≤ 8 — $(verdict "$orvel_private_mib" 8) |
| CPU while running (ms/s) | $cpu_running | $cpu_counting (counting Qt window) | $running_vs_counting | ≤ 0.5 × — $(verdict "$running_vs_counting" 0.5) |
| CPU while running, against a 1 s timer (ms/s) | ${cpu_running%% *} (copies above) | $cpu_second (Qt window counting on a 1 s timer) | $running_vs_second | ≤ 1.0 × — $(verdict "$running_vs_second" 1.0) |
| CPU while running, against a timer that does nothing (ms/s) | ${cpu_running%% *} (copies above) | $cpu_timer (Qt window with 50 ms timer) | $(ratio "${cpu_running%% *}" "${cpu_timer%% *}") | |
| CPU while running, the first ${warm_up} s of counting (ms/s) | $warm_running | $warm_counting (counting Qt window) | $(ratio "${warm_running%% *}" "${warm_counting%% *}") | |
| CPU while stopped (ms/s) | $cpu_stopped | $cpu_timer (Qt window with 50 ms timer) | $(ratio "${cpu_stopped%% *}" "${cpu_timer%% *}") | |
| CPU of a C loop waking every 50 ms (ms/s) | | $cpu_loop | | |
| CPU of a C loop waking every second (ms/s) | | $(rate "$second_loop_pid") | | |
| X server + window manager, orvel running (ms/s) | $x_running | $x_counting (counting Qt window's desktops) | $(ratio "${x_running%% *}" "${x_counting%% *}") | ≤ 0.3 — $(verdict "${x_running%% *}" 0.3) |
| X server + window manager, orvel stopped (ms/s) | $x_stopped | ${desk_rate[reference]} (reference desktop) | | no more than reference — $(verdict "${x_stopped%% *}" "$stopped_limit") |
| Wakeups while running (/s) | $wake_running | $wake_second (Qt window counting on a 1 s timer) | $(ratio "${wake_running%% *}" "${wake_second%% *}") | ≤ 1.2 — $(verdict "${wake_running%% *}" 1.2) |
| Wakeups while running, against today's Qt (/s) | ${wake_running%% *} (copies above) | $wake_counting (counting Qt window) | $(ratio "${wake_running%% *}" "${wake_counting%% *}") | |
| Wakeups while stopped (/s) | $wake_stopped | $wake_timer (Qt window with 50 ms timer) | | ≤ 0.2 — $(verdict "${wake_stopped%% *}" 0.2) |
| Wakeups of a C loop waking every second / every 50 ms (/s) | | $wake_second_loop / $wake_loop | | |
| Wakeups of KTimer, idle (/s) | | $wake_ktimer | | |
| Wakeups in the alert (/s, ${alert_seconds} s) | $wake_alert | | | |
| Wakeups stopped again, from 5 s after the alert (/s, ${alert_seconds} s) | $wake_after_alert | | | |
| Sound server wakeups in the alert (/s) | $sound_alert | $sound_alone (before orvel opened) | | |
| Sound server wakeups from 5 s after the alert (/s) | $sound_after | $sound_alone (before orvel opened) | | ≤ $sound_limit (1 more) — $(verdict "$sound_after" "$sound_limit") |
| X server + window manager wakeups, orvel running (/s) | $desk_wake_running | $desk_wake_counting (counting Qt window's desktops) | $(ratio "${desk_wake_running%% *}" "${desk_wake_counting%% *}") | |
| X server + window manager wakeups, orvel stopped (/s) | $desk_wake_stopped | ${desk_wake_reference%% *} (reference desktop) | | |
| X server + window manager wakeups, Qt window on a 1 s timer (/s) | | $desk_wake_second | | |
| Digits changed after the second, p50 / p99 (ms, $log_count seconds) | $log_p50 / $log_p99 | | | p99 ≤ 5 — $(verdict "$log_p99" 5) |
| Digits on screen after the second, p50 / p99 (ms, $pixel_count seconds) | $pixel_p50 / $pixel_p99 | | | |
$windows_rows
| X server with $crowd orvels and a window raising itself every 100 ms (ms/s, ${crowd_seconds} s) | $crowd_x (window manager $crowd_wm) | | | ≤ 100 — $(verdict "$crowd_x" 100) |
| X server with those orvels, from 1 s after that window has gone (ms/s, ${crowd_seconds} s) | $crowd_x_after (window manager $crowd_wm_after) | | | ≤ 1 — $(verdict "$crowd_x_after" 1) |
EOF
