#!/usr/bin/env bash
# Renders the window to PNG files, frame included, under a virtual X server with a real window
# manager (openbox): compact.png, expanded.png, flashing-white.png and flashing-red.png, then the
# expanded view on GNOME's dark style (dark.png, through Qt's GTK platform theme) and at 150 %
# (scale-150.png).
# Usage: scripts/screenshots.sh [--update | FOLDER]
#   (no argument)  into build/screenshots
#   --update       into docs/screenshots, the pictures that the README shows
#   FOLDER         into that folder
# The same build renders the same bytes every time: the files carry no dates.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" != --inside ]]; then
    case ${1:-} in
        "") out=build/screenshots ;;
        --update) out=docs/screenshots ;;
        *) out=$1 ;;
    esac
    out=$(realpath -m "$out")
    scripts/install-deps.sh scripts/packages-build.txt scripts/packages-test.txt
    cmake --preset program >/dev/null
    cmake --build --preset program --target orvel orvel_print_layout >/dev/null
    mkdir -p "$out"
    exec tests/harness/with-desktop.sh --sound -- "$0" --inside "$out"
fi
out=$2

layout=$(build/program/ui/controls/orvel_print_layout)
title=$(sed -n 's/^title //p' <<<"$layout")

# Starts orvel with the environment given (NAME=VALUE...) and waits for its frame.
orvel=''
start_orvel() {
    env "$@" build/program/app/orvel &
    orvel=$!
    window=$(xdotool search --sync --name "^$title\$" | head -n 1)
    # The window manager's frame comes after the window is mapped; wait until it is there.
    for _ in {1..100}; do
        xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '=' && break
        sleep 0.05
    done
}
stop_orvel() {
    kill "$orvel" 2>/dev/null || true
    wait "$orvel" 2>/dev/null || true
}
trap stop_orvel EXIT
# How many pixels of the screen a pixel of the layout takes.
scale=1

# Where the control table puts the named control in the client area: left, top, width, height.
place() {
    awk -v name="$1" '$1 == "control" && $2 == name {print $3, $4, $5, $6}' <<<"$layout"
}

click() {
    local left top width height
    read -r left top width height < <(place "$1")
    xdotool mousemove --window "$window" "$(scaled $((left + width / 2)))" \
        "$(scaled $((top + height / 2)))" click 1
}

scaled() {
    awk -v pixels="$1" -v scale="$scale" 'BEGIN {printf "%d\n", pixels * scale}'
}

# Where the client area lies on the screen: absolute X and Y, width and height.
client_geometry() {
    xwininfo -id "$window" | awk -F: '
        /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
        /Width/ {w = $2} /Height/ {h = $2} END {print x + 0, y + 0, w + 0, h + 0}'
}

outer_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(client_geometry)
    IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
    echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}

shoot() {
    sleep 0.3
    # Without the dates and the other text that ImageMagick writes into a PNG.
    import -window root -crop "$(outer_geometry)" +repage -strip \
        -define png:exclude-chunks=date,time "$out/$1.png"
    echo "wrote $out/$1.png" >&2
}

# The colour of the frame behind the big digits, a few pixels in from its left edge.
frame_colour() {
    local x y w h left top width height
    read -r x y w h < <(client_geometry)
    read -r left top width height < <(place Cornice)
    import -window root -crop "1x1+$((x + left + 4))+$((y + top + height / 2))" -depth 8 txt:- |
        grep -o '#[0-9A-F]\{6\}'
}

wait_for_frame() {
    for _ in {1..60}; do
        [[ $(frame_colour) == "$1" ]] && return 0
        sleep 0.05
    done
    echo "screenshots.sh: the frame never turned $1" >&2
    return 1
}

start_orvel
shoot compact
click Piu
shoot expanded
click Durata
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" 0
click Piu
click StartStop
wait_for_frame '#FFFFFF'
shoot flashing-white
wait_for_frame '#FF0000'
shoot flashing-red
stop_orvel

start_orvel QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
click Piu
shoot dark
stop_orvel

scale=1.5
start_orvel QT_SCALE_FACTOR=$scale
click Piu
shoot scale-150
