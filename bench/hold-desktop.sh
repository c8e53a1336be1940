#!/usr/bin/env bash
# Run by tests/harness/with-desktop.sh, or through tests/harness/wine/with-wine-desktop.sh, for
# bench/run.sh and bench/wine.sh: writes where the desktop is (its display, runtime folder, session
# bus and sound server, and the process ids of its X server, window manager
# and, with --sound, sound server) to DIR/NAME.env, then holds the desktop open until DIR/stop
# appears or the benchmark is gone.
#
# Usage: hold-desktop.sh DIR NAME BENCH_PID
set -euo pipefail

dir=$1 name=$2 bench_pid=$3
# The harness started the X server and the window manager, and then this script, itself or through
# the Wine harness in between. openbox runs in a session of its own, but it is still the harness's
# child by its own name: setpriv replaces itself with it, and so does setsid where it is no process
# group leader, as no child of a script is.
harness=$PPID
if ! pgrep -P "$harness" -x Xvfb >/dev/null; then
    harness=$(ps -o ppid= -p "$PPID" | tr -d ' ')
fi
x_server=$(pgrep -P "$harness" -x Xvfb || true)
window_manager=$(pgrep -P "$harness" -x openbox || true)
sound_server=$(pgrep -P "$harness" -x pulseaudio || true)
# Without them the benchmark would read their cost as nothing.
if [[ -z $x_server || -z $window_manager ]]; then
    echo "hold-desktop.sh: cannot find the X server or openbox among the harness's processes" >&2
    exit 1
fi
{
    printf 'DISPLAY=%q\n' "$DISPLAY"
    printf 'XDG_RUNTIME_DIR=%q\n' "$XDG_RUNTIME_DIR"
    printf 'DBUS_SESSION_BUS_ADDRESS=%q\n' "$DBUS_SESSION_BUS_ADDRESS"
    printf 'X_SERVER_PID=%q\n' "$x_server"
    printf 'WINDOW_MANAGER_PID=%q\n' "$window_manager"
    # Without --sound the address leads nowhere, so that no program reaches the caller's server.
    printf 'PULSE_SERVER=%q\n' "$PULSE_SERVER"
    printf 'PULSE_CLIENTCONFIG=%q\n' "$PULSE_CLIENTCONFIG"
    printf 'PULSE_COOKIE=%q\n' "${PULSE_COOKIE:-}"
    printf 'SOUND_SERVER_PID=%q\n' "$sound_server"
} >"$dir/$name.env.part"
mv "$dir/$name.env.part" "$dir/$name.env"

while [[ ! -e $dir/stop ]] && kill -0 "$bench_pid" 2>/dev/null; do
    sleep 0.2
done
