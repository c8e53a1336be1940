#!/usr/bin/env bash
# Runs a command on a desktop of its own: a virtual X server, a window manager and, when asked, a
# sound server with a null sink and the accessibility bus, all kept in a fresh temporary folder and
# stopped again when the command ends, whether it passed or failed. Exits with the command's status.
#
# Usage: with-desktop.sh [--no-wm] [--sound] [--a11y] [--] COMMAND [ARGS...]
#   --no-wm   the bare X server, without openbox
#   --sound   a PulseAudio server with the null sink $ORVEL_TEST_SINK
#   --a11y    a session bus with the accessibility bus on it, as screen readers find it
#
# The command sees DISPLAY, XDG_RUNTIME_DIR and ORVEL_TEST_TMP (the temporary folder, removed
# afterwards), with --sound PULSE_SERVER and ORVEL_TEST_SINK, and with --a11y
# DBUS_SESSION_BUS_ADDRESS. Nothing of the caller's desktop shows through: WAYLAND_DISPLAY is
# unset, and without --sound or --a11y the sound server's and the session bus's addresses lead
# nowhere.
set -euo pipefail

readonly startup_timeout_s=10

usage() {
    sed -n '6,9s/^# \{0,1\}//p' "$0"
}

say() {
    echo "with-desktop.sh: $*" >&2
}

with_wm=1
with_sound=0
with_a11y=0
while (($# > 0)); do
    case $1 in
        --no-wm) with_wm=0 ;;
        --sound) with_sound=1 ;;
        --a11y) with_a11y=1 ;;
        --) shift; break ;;
        -h | --help) usage; exit 0 ;;
        -*) say "unknown option $1"; usage >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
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

stop_all() {
    local status=$?
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in {1..40}; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$ORVEL_TEST_TMP"
    exit "$status"
}
trap stop_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls until the given command succeeds, for at most startup_timeout_s; fails when the process
# named by the pid has died meanwhile.
wait_for() {
    local what=$1 pid=$2
    shift 2
    local deadline=$((SECONDS + startup_timeout_s))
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

client_listed() {
    xprop -root _NET_CLIENT_LIST | grep -q 'window id # 0x'
}

# A property change on the root window, which wakes the window manager's event loop.
nudge_window_manager() {
    xprop -root -f _ORVEL_DESKTOP_NUDGE 32c -set _ORVEL_DESKTOP_NUDGE 1
}

# Openbox claims the screen (_NET_SUPPORTING_WM_CHECK) before it is done starting, and a window
# mapped in that time can stay unmanaged until some later event wakes it. Ready means a probe
# window has been managed and is gone again; the nudges wake openbox should the probe's request
# have come in too early.
wait_until_windows_are_managed() {
    xmessage -name orvel-desktop-probe -timeout "$startup_timeout_s" probe \
        >>"$logs/openbox.log" 2>&1 &
    local probe=$!
    pids+=("$probe")
    wait_for openbox "$probe" eval 'nudge_window_manager && client_listed'
    kill "$probe"
    wait "$probe" 2>/dev/null || true
    unset 'pids[-1]'
    wait_for openbox "${pids[-1]}" eval '! client_listed'
    xprop -root -remove _ORVEL_DESKTOP_NUDGE
}

start_window_manager() {
    local home=$ORVEL_TEST_TMP/openbox
    mkdir -p "$home"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
        XDG_DATA_HOME=$home/data openbox --sm-disable >"$logs/openbox.log" 2>&1 &
    pids+=($!)
    wait_for openbox $! eval "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
    wait_until_windows_are_managed
}

sink_is_ready() {
    pactl list short sinks | grep -q "^[0-9]*[[:space:]]${ORVEL_TEST_SINK}[[:space:]]"
}

start_sound_server() {
    local home=$ORVEL_TEST_TMP/pulse-home
    mkdir -p "$home"
    export ORVEL_TEST_SINK=orvel_test
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    # Clients read the server's cookie, never the caller's.
    export PULSE_COOKIE=$home/.config/pulse/cookie
    # Without DISPLAY and a session bus it neither autolaunches D-Bus nor registers anywhere.
    # As root it warns that it is not meant to run so, and runs.
    env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$home" \
        PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
        --load="module-null-sink sink_name=$ORVEL_TEST_SINK" \
        --load=module-native-protocol-unix >"$logs/pulseaudio.log" 2>&1 &
    pids+=($!)
    wait_for pulseaudio $! sink_is_ready
}

# Whether the bus at the given address has an owner for the given name; never starts one.
name_is_owned() {
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" | grep -q 'boolean true'
}

# The session bus, the accessibility bus that its launcher announces there, and the registry on
# it, all started by hand rather than on demand, so that all of them are stopped with the rest.
# Toolkits and screen readers ask the session bus for org.a11y.Bus and meet on the bus it names.
start_accessibility_bus() {
    local address_file=$ORVEL_TEST_TMP/session-bus
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=3 3>"$address_file" >"$logs/dbus-daemon.log" 2>&1 &
    pids+=($!)
    wait_for dbus-daemon $! grep -q . "$address_file"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
    export DBUS_SESSION_BUS_ADDRESS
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

export XDG_RUNTIME_DIR=$ORVEL_TEST_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Sound clients read this configuration, never the caller's, and reach no server unless one is
# started: neither the caller's nor one they would spawn themselves, which nothing would stop.
export PULSE_CLIENTCONFIG=$ORVEL_TEST_TMP/pulse-client.conf
echo 'autospawn = no' >"$PULSE_CLIENTCONFIG"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/no-sound-server
unset WAYLAND_DISPLAY
# Not merely unset: without an address, D-Bus clients would launch a bus of their own on the
# display, which nothing here would stop.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/no-session-bus

start_x_server
if ((with_wm)); then
    start_window_manager
fi
if ((with_sound)); then
    start_sound_server
fi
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
