#!/usr/bin/env bash
# Runs a command on a desktop of its own: a virtual X server and a window manager, or a Wayland
# compositor with XWayland in their place, and, when asked, a sound server with a null sink and the
# accessibility bus, all kept in a fresh temporary folder and stopped again when the command ends,
# whether it passed or failed. Exits with the command's status.
#
# Usage: with-desktop.sh [--wm NAME | --no-wm] [--sound | --sound-as-played | --pipewire] [--a11y]
#                        [--] COMMAND [ARGS...]
#   --wm NAME  the window manager on the X server: openbox (the default), mutter, kwin, xfwm4 or
#              i3; or, with no X server of its own, a Wayland compositor and its XWayland:
#              mutter-wayland or weston
#   --no-wm    the bare X server, without a window manager
#   --sound    a PulseAudio server with the null sink $ORVEL_TEST_SINK, suspended when idle
#   --sound-as-played  the same, its sink's monitor recording each sound whole, as a sound card
#              plays it
#   --pipewire a sink of that name through PipeWire instead: pipewire, WirePlumber and
#              pipewire-pulse, the graph in cycles of 2048 frames
#   --a11y     a session bus with the accessibility bus on it, as screen readers find it
#
# The command sees DISPLAY, XDG_RUNTIME_DIR, XDG_SESSION_TYPE, ORVEL_TEST_TMP (the temporary
# folder, removed afterwards) and ORVEL_TEST_WM (the NAME, or none), with a window manager or
# compositor ORVEL_TEST_WM_PID (its process, which the command may kill), on a Wayland compositor
# also WAYLAND_DISPLAY (and XAUTHORITY where XWayland wants one), with a sound server
# PULSE_SERVER and ORVEL_TEST_SINK, and with --a11y DBUS_SESSION_BUS_ADDRESS. Nothing of the
# caller's desktop shows through: without a sound server or --a11y the sound server's and the
# session bus's addresses lead nowhere. mutter, kwin, xfwm4, mutter-wayland and PipeWire get a
# session bus of the harness's own; with --a11y it is the command's too, so that the accessibility
# bus the command finds is the desktop's.
set -euo pipefail

# The X server, the session bus and the sound server are up in well under a second; window
# managers that composite, and compositors, can take many seconds on a busy machine.
readonly startup_timeout_s=10
readonly desktop_timeout_s=30

usage() {
    sed -n '/^# Usage:/,/^#$/{/^#$/d;s/^# \{0,1\}//p}' "$0"
}

say() {
    echo "with-desktop.sh: $*" >&2
}

wm=openbox
sound=none
sink_options=
with_a11y=0
while (($# > 0)); do
    case $1 in
        --wm)
            if (($# < 2)); then
                say "--wm needs a NAME"
                usage >&2
                exit 2
            fi
            wm=$2
            shift
            ;;
        --wm=*) wm=${1#--wm=} ;;
        --no-wm) wm=none ;;
        --sound) sound=pulseaudio ;;
        --sound-as-played) sound=pulseaudio sink_options=" norewinds=1" ;;
        --pipewire) sound=pipewire ;;
        --a11y) with_a11y=1 ;;
        --) shift; break ;;
        -h | --help) usage; exit 0 ;;
        -*) say "unknown option $1"; usage >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
case $wm in
    none | openbox | mutter | kwin | xfwm4 | i3 | mutter-wayland | weston) ;;
    *) say "unknown window manager $wm"; usage >&2; exit 2 ;;
esac
if (($# == 0)); then
    usage >&2
    exit 2
fi

ORVEL_TEST_TMP=$(mktemp -d -t orvel-desktop.XXXXXX)
export ORVEL_TEST_TMP
readonly logs=$ORVEL_TEST_TMP/logs
mkdir -p "$logs"

# Started processes, stopped in reverse order: the command first, the X server last.
pids=()
# Those of them that lead a process group of their own, whose other members are stopped with them.
group_leaders=()

leads_a_group() {
    local leader
    for leader in "${group_leaders[@]}"; do
        [[ $leader == "$1" ]] && return 0
    done
    return 1
}

# Asks TARGET (a pid, or a group as -pgid) to end, and kills it once STILL_RUNNING... has said for
# two seconds that it still runs.
stop_target() {
    local target=$1
    shift
    kill -TERM -- "$target" 2>/dev/null || return 0
    for _ in {1..40}; do
        "$@" || return 0
        sleep 0.05
    done
    kill -KILL -- "$target" 2>/dev/null || true
}

# A process that has ended but not been waited for yet is no longer running.
process_runs() {
    local state
    state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}

# Asks the process to end and kills it after two seconds. It is one of the script's own children,
# whose number no other process can take before the script has waited for it.
stop_pid() {
    stop_target "$1" process_runs "$1"
}

# Whether a process of the group is still running. What its leader leaves behind is handed to init
# and stays in the group as a zombie until init gets round to it, which can take a second or more.
group_runs() {
    ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { runs = 1 }
        END { exit !runs }'
}

# The same for what is left of the process group that one of the script's children led: no other
# group can take its number while a member, even a zombie, is in it.
stop_group() {
    stop_target "-$1" group_runs "$1"
}

stop_all() {
    local status=$?
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        stop_pid "$pid"
        wait "$pid" 2>/dev/null || true
        # Whatever it started and left behind, XWayland among them, even when it died first.
        if leads_a_group "$pid"; then
            stop_group "$pid"
        fi
    done
    rm -rf "$ORVEL_TEST_TMP"
    exit "$status"
}
trap stop_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls until the given command succeeds, for at most startup_timeout_s or the seconds given with
# -t; fails when the process named by the pid has died meanwhile.
wait_for() {
    local timeout_s=$startup_timeout_s
    if [[ $1 == -t ]]; then
        timeout_s=$2
        shift 2
    fi
    local what=$1 pid=$2
    shift 2
    local deadline=$((SECONDS + timeout_s))
    until "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
            say "$what did not start; its log:"
            cat "$logs/$what.log" >&2 || true
            return 1
        fi
        sleep 0.05
    done
}

start_x_server() {
    local display_file=$ORVEL_TEST_TMP/display
    # The server picks a free display number and writes it once it accepts connections. Without
    # -noreset it would start over whenever its last client leaves, refusing the next one meanwhile.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$display_file" >"$logs/Xvfb.log" 2>&1 &
    pids+=($!)
    wait_for Xvfb $! grep -q '^[0-9][0-9]*$' "$display_file"
    DISPLAY=":$(<"$display_file")"
    export DISPLAY
}

# Whether the bus at the given address has an owner for the given name; never starts one.
name_is_owned() {
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" | grep -q 'boolean true'
}

# A session bus that starts nothing on demand: what a desktop asks for and finds missing (KDE's
# kglobalaccel, Xfce's settings daemon, the accessibility bus, portals) is refused at once instead
# of being started where nothing would stop it. Whatever is on this bus was started here.
start_session_bus() {
    local config=$ORVEL_TEST_TMP/session-bus.conf address_file=$ORVEL_TEST_TMP/session-bus
    cat >"$config" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$config" --nofork --nopidfile --print-address=3 \
        3>"$address_file" >"$logs/dbus-daemon.log" 2>&1 &
    pids+=($!)
    wait_for dbus-daemon $! grep -q . "$address_file"
    session_bus=$(head -n 1 "$address_file")
}

client_listed() {
    xprop -root _NET_CLIENT_LIST | grep -q 'window id # 0x'
}

# A property change on the root window, which wakes the window manager's event loop.
nudge_window_manager() {
    xprop -root -f _ORVEL_DESKTOP_NUDGE 32c -set _ORVEL_DESKTOP_NUDGE 1
}

# Window managers claim the screen (_NET_SUPPORTING_WM_CHECK) before they are done starting:
# openbox can leave a window mapped in that time unmanaged until some later event wakes it, and
# mutter and kwin set up compositing and decorations only afterwards. Ready means a probe window
# has been managed and is gone again; the nudges wake the window manager should the probe's
# request have come in too early.
wait_until_windows_are_managed() {
    xmessage -name orvel-desktop-probe -timeout "$desktop_timeout_s" probe \
        >>"$logs/$wm.log" 2>&1 &
    local probe=$!
    pids+=("$probe")
    wait_for -t "$desktop_timeout_s" "$wm" "$probe" eval 'nudge_window_manager && client_listed'
    kill "$probe"
    wait "$probe" 2>/dev/null || true
    unset 'pids[-1]'
    wait_for -t "$desktop_timeout_s" "$wm" "${pids[-1]}" eval '! client_listed'
    xprop -root -remove _ORVEL_DESKTOP_NUDGE
}

wm_claimed_screen() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# Starts the window manager or compositor with a home of its own (configuration, cache and data
# in it too), on the harness's session bus if there is one, and in a process group of its own.
# Out of the caller's process group, it misses a signal sent to that group; should the harness be
# killed before it can clean up, the kernel sends it TERM instead. A window manager would die with
# its X server anyway, but a compositor has none to lose.
launch_desktop() {
    local home=$ORVEL_TEST_TMP/$wm
    mkdir -p "$home"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
        DBUS_SESSION_BUS_ADDRESS=${session_bus:-$DBUS_SESSION_BUS_ADDRESS} \
        setsid setpriv --pdeathsig TERM "$@" >"$logs/$wm.log" 2>&1 &
    pids+=($!)
    group_leaders+=($!)
    # setsid and setpriv exec what they run: the number is the desktop's own.
    export ORVEL_TEST_WM_PID=$!
}

start_window_manager() {
    case $wm in
        openbox) launch_desktop openbox --sm-disable ;;
        mutter) launch_desktop mutter --x11 --replace --sm-disable ;;
        # Its default frame, Breeze, comes with kwin-style-breeze, which it does not depend on.
        kwin) launch_desktop env QT_QPA_PLATFORM=xcb kwin_x11 --replace ;;
        xfwm4) launch_desktop xfwm4 --replace --sm-client-disable ;;
        i3)
            # The packaged configuration starts a bar, a tray applet, the autostart programs and
            # the first-run wizard, which waits for a key press; this keeps only its looks.
            printf '%s\n' '# i3 config file (v4)' 'font pango:monospace 8' \
                'floating_modifier Mod1' >"$ORVEL_TEST_TMP/i3-config"
            launch_desktop i3 -c "$ORVEL_TEST_TMP/i3-config"
            ;;
    esac
    wait_for -t "$desktop_timeout_s" "$wm" "${pids[-1]}" wm_claimed_screen
    wait_until_windows_are_managed
}

# mutter starts XWayland at once, on the public display that it names first and with a cookie of
# its own; once it is there, this sets DISPLAY and XAUTHORITY.
find_mutter_xwayland() {
    local xwayland i
    local -a args
    xwayland=$(pgrep -P "$1" -x Xwayland) || return 1
    mapfile -d '' args <"/proc/$xwayland/cmdline"
    for ((i = 2; i < ${#args[@]} - 1; i++)); do
        if [[ ${args[i]} == -auth ]]; then
            DISPLAY=${args[1]}
            XAUTHORITY=${args[i + 1]}
            return 0
        fi
    done
    return 1
}

# weston listens on the display itself and starts XWayland when the first X client connects; once
# it listens, this sets DISPLAY.
find_weston_xwayland() {
    local display
    display=$(sed -n 's/.*xserver listening on display \(:[0-9][0-9]*\)$/\1/p' "$logs/$wm.log")
    [[ -n $display ]] && DISPLAY=$display
}

# Ready means the compositor answers on its socket and XWayland's window manager holds the screen,
# and, with mutter, that X windows mapped now are managed. weston keeps no client list to probe.
start_compositor() {
    export WAYLAND_DISPLAY=wayland-0
    case $wm in
        mutter-wayland)
            launch_desktop mutter --wayland --headless --virtual-monitor 1280x1024 \
                --wayland-display="$WAYLAND_DISPLAY" --sm-disable
            ;;
        weston)
            launch_desktop weston --backend=headless-backend.so --width=1280 --height=1024 \
                --socket="$WAYLAND_DISPLAY" --xwayland --idle-time=0 --no-config
            ;;
    esac
    local compositor=${pids[-1]}
    wait_for -t "$desktop_timeout_s" "$wm" "$compositor" wayland-info
    case $wm in
        mutter-wayland)
            wait_for -t "$desktop_timeout_s" "$wm" "$compositor" \
                find_mutter_xwayland "$compositor"
            export XAUTHORITY
            ;;
        weston) wait_for -t "$desktop_timeout_s" "$wm" "$compositor" find_weston_xwayland ;;
    esac
    export DISPLAY
    wait_for -t "$desktop_timeout_s" "$wm" "$compositor" wm_claimed_screen
    if [[ $wm == mutter-wayland ]]; then
        wait_until_windows_are_managed
    fi
}

sink_is_ready() {
    pactl list short sinks | grep -q "^[0-9]*[[:space:]]${ORVEL_TEST_SINK}[[:space:]]"
}

# What clients of either sound server see.
export_sound_server() {
    export ORVEL_TEST_SINK=orvel_test
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    # Clients read the server's cookie, never the caller's.
    export PULSE_COOKIE=$1/.config/pulse/cookie
}

start_pulseaudio() {
    local home=$ORVEL_TEST_TMP/pulse-home
    mkdir -p "$home"
    export_sound_server "$home"
    # Without a display, and with a session bus address that leads nowhere, it neither autolaunches
    # D-Bus nor registers anywhere: with the address unset it would take the harness's bus in
    # XDG_RUNTIME_DIR. As root it warns that it is not meant to run so, and runs. Its sink is
    # suspended once nothing has played for a few seconds, as a laptop's is, and mixes ahead as a
    # sound card's does, mixing again from its start a sound that begins meanwhile: a card plays
    # that sound whole, but the sink's monitor has already passed on some of the silence that it
    # replaces. As played, the sink never mixes again, and its monitor records what a card plays.
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus" \
        PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
        --load="module-null-sink sink_name=$ORVEL_TEST_SINK$sink_options" \
        --load=module-native-protocol-unix --load=module-suspend-on-idle \
        >"$logs/pulseaudio.log" 2>&1 &
    pids+=($!)
    wait_for pulseaudio $! sink_is_ready
}

# The default sink is WirePlumber's choice, made from what pactl asked for: once it names the null
# sink, WirePlumber links what plays to it.
null_sink_is_default() {
    [[ $(pactl get-default-sink) == "$ORVEL_TEST_SINK" ]]
}

# PipeWire with its session manager and its PulseAudio server, each of which reads the harness's
# configuration folders only; WirePlumber needs a session bus, which no client of the command sees
# without --a11y. WirePlumber suspends an idle sink after a few seconds, as on a laptop. The graph
# runs in cycles of 2048 frames, the longest that PipeWire takes by default (as beside a player that
# asks for a long latency), where whatever a server does with a sound's last part short of a
# whole cycle shows most.
start_pipewire() {
    local home=$ORVEL_TEST_TMP/pipewire-home
    mkdir -p "$home"
    export_sound_server "$home"
    if [[ -z ${session_bus:-} ]]; then
        start_session_bus
    fi
    local -a environment=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home"
        XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data"
        DBUS_SESSION_BUS_ADDRESS="$session_bus")
    "${environment[@]}" pipewire >"$logs/pipewire.log" 2>&1 &
    pids+=($!)
    wait_for pipewire $! test -S "$XDG_RUNTIME_DIR/pipewire-0"
    "${environment[@]}" wireplumber >"$logs/wireplumber.log" 2>&1 &
    pids+=($!)
    local wireplumber=$!
    "${environment[@]}" pipewire-pulse >"$logs/pipewire-pulse.log" 2>&1 &
    pids+=($!)
    wait_for pipewire-pulse $! pactl info
    pw-metadata -n settings 0 clock.force-quantum 2048 >/dev/null
    pactl load-module module-null-sink "sink_name=$ORVEL_TEST_SINK" >/dev/null
    pactl set-default-sink "$ORVEL_TEST_SINK"
    wait_for wireplumber "$wireplumber" null_sink_is_default
}

# The accessibility bus that its launcher announces on the session bus, and the registry on it,
# both started by hand rather than on demand, so that both are stopped with the rest. Toolkits and
# screen readers ask the session bus for org.a11y.Bus and meet on the bus it names.
start_accessibility_bus() {
    export DBUS_SESSION_BUS_ADDRESS=$session_bus
    /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 \
        >"$logs/at-spi-bus-launcher.log" 2>&1 &
    local launcher=$!
    pids+=("$launcher")
    wait_for at-spi-bus-launcher "$launcher" \
        name_is_owned "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus
    # The launcher's own bus, stopped before the launcher: a launcher stopped first leaves it to
    # die unreaped.
    pids+=($(pgrep -P "$launcher" || true))
    local a11y_bus
    a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d '[:space:]')
    AT_SPI_BUS_ADDRESS=$a11y_bus /usr/libexec/at-spi2-registryd \
        >"$logs/at-spi2-registryd.log" 2>&1 &
    pids+=($!)
    wait_for at-spi2-registryd $! name_is_owned "$a11y_bus" org.a11y.atspi.Registry
}

export ORVEL_TEST_WM=$wm
export XDG_RUNTIME_DIR=$ORVEL_TEST_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Sound clients read this configuration, never the caller's, and reach no server unless one is
# started: neither the caller's nor one they would spawn themselves, which nothing would stop.
export PULSE_CLIENTCONFIG=$ORVEL_TEST_TMP/pulse-client.conf
echo 'autospawn = no' >"$PULSE_CLIENTCONFIG"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/no-sound-server
# The caller's X server and compositor, its X cookie, its i3 or sway and the kind of desktop it
# runs would otherwise lead toolkits and tools there.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XAUTHORITY I3SOCK SWAYSOCK
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION
# Not merely unset: without an address, D-Bus clients would take the harness's bus in
# XDG_RUNTIME_DIR, or launch a bus of their own on the display, which nothing here would stop.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/no-session-bus

case $wm in
    mutter-wayland | weston) export XDG_SESSION_TYPE=wayland ;;
    *)
        export XDG_SESSION_TYPE=x11
        start_x_server
        ;;
esac
case $wm in
    mutter | kwin | xfwm4 | mutter-wayland) start_session_bus ;;
    *)
        if ((with_a11y)); then
            start_session_bus
        fi
        ;;
esac
# The accessibility bus comes after the desktop: its launcher announces it on the display.
case $wm in
    none) ;;
    mutter-wayland | weston) start_compositor ;;
    *) start_window_manager ;;
esac
case $sound in
    pulseaudio) start_pulseaudio ;;
    pipewire) start_pipewire ;;
esac
if ((with_a11y)); then
    start_accessibility_bus
fi

# In the background, so that a signal stops the desktop at once rather than after the command;
# stdin is passed on explicitly, as a background job would otherwise read from /dev/null.
"$@" <&0 &
command_pid=$!
pids+=("$command_pid")
status=0
wait "$command_pid" || status=$?
unset 'pids[-1]'
exit "$status"
