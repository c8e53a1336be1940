#!/usr/bin/env bash
# Renders the window to PNG files, frame included, under a virtual X server with a real window
# manager (openbox): compact.png, expanded.png, flashing-white.png and flashing-red.png.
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
    cmake --build --preset program --target orvel >/dev/null
    mkdir -p "$out"
    exec tests/harness/with-desktop.sh --sound -- "$0" --inside "$out"
fi
out=$2

build/program/app/orvel &
orvel=$!
trap 'kill $orvel 2>/dev/null || true' EXIT
window=$(xdotool search --sync --name '^ZEVA Orvel$' | head -n 1)

# The window manager's frame comes after the window is mapped; wait until it is there.
for _ in {1..100}; do
    xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '=' && break
    sleep 0.05
done

# Client coordinates of the controls, in pixels (twips / 15).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
piu=(60 92)
start_stop=(108 92)
durata=(97 119)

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
    local x y w h
    read -r x y w h < <(client_geometry)
    import -window root -crop "1x1+$((x + 4))+$((y + 27))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}

wait_for_frame() {
    for _ in {1..60}; do
        [[ $(frame_colour) == "$1" ]] && return 0
        sleep 0.05
    done
    echo "screenshots.sh: the frame never turned $1" >&2
    return 1
}

shoot compact
click "${piu[@]}"
shoot expanded
click "${durata[@]}"
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" 0
click "${piu[@]}"
click "${start_stop[@]}"
wait_for_frame '#FFFFFF'
shoot flashing-white
wait_for_frame '#FF0000'
shoot flashing-red
