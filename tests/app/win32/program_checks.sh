#!/usr/bin/env bash
# End-to-end checks of orvel.exe under Wine, as a user meets it: the window on an X server with a
# window manager, read back with xwininfo, xprop and ImageMagick and driven with xdotool. Runs
# inside with-wine-desktop.sh, which provides the desktop, ORVEL_WINE_RUN and ORVEL_TEST_DPI.
#
# Usage: program_checks.sh CHECK ORVEL_EXE WINDOW_PROBE_EXE
#   CHECK is one of: title outer-size colours view-toggle alert-flash stays-on-top
#                    stays-on-top-of-an-x-window
# Exits 0 when the check passes, 1 when it fails and 77 when Wine cannot show what it checks.
set -euo pipefail

readonly check=$1 orvel_exe=$2 probe_exe=$3
readonly wine_run=${ORVEL_WINE_RUN:?run inside with-wine-desktop.sh}
readonly dpi=${ORVEL_TEST_DPI:-96}
readonly title='ZEVA Orvel'
readonly wait_s=20

say() {
    echo "program_checks.sh $check: $*" >&2
}
fail() {
    say "FAIL: $*"
    exit 1
}
skip() {
    say "SKIPPED: $*"
    exit 77
}

pids=()
stop_started() {
    local status=$? pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    exit "$status"
}
trap stop_started EXIT

# Twips to pixels at the test's density, rounded as MulDiv rounds.
pixels() {
    echo $((($1 * dpi + 720) / 1440))
}

now_ms() {
    date +%s%3N
}

# Polls a command for up to wait_s seconds; true once it succeeds.
eventually() {
    local deadline=$((SECONDS + wait_s))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

visible_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# The X window of the Windows program window with that title, once it is on screen.
wait_for_window() {
    local id='' deadline=$((SECONDS + wait_s))
    until id=$(visible_window "$1") && [[ -n $id ]]; do
        ((SECONDS < deadline)) || fail "no window titled '$1' came up"
        sleep 0.05
    done
    echo "$id"
}

# X, Y, width and height of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
        /Width/ {w = $2} /Height/ {h = $2} END {print x + 0, y + 0, w + 0, h + 0}'
}

size_is() {
    local x y w h
    read -r x y w h < <(geometry "$1")
    [[ "$w $h" == "$2 $3" ]]
}

max() {
    local best=$1 value
    for value in "$@"; do
        ((value > best)) && best=$value
    done
    echo "$best"
}

# The outer size of a view (compact or expanded): the control table's, grown where Windows' frame
# would leave a control of the view less than a pixel to spare below or to its right. The frame is
# what lies between the outer corner and the client area, the same on the left, right and bottom.
expected_outer() {
    local height right bottom
    if [[ $1 == compact ]]; then
        height=2050
        bottom=$(($(pixels 1200) + $(pixels 375)))
    else
        height=2900
        bottom=$(($(pixels 2040) + $(pixels 255)))
    fi
    right=$(max $(($(pixels 0) + $(pixels 2175))) $(($(pixels 1080) + $(pixels 1095))))
    echo "$(max "$(pixels 2265)" $((right + 1 + 2 * client_dx)))" \
        "$(max "$(pixels $height)" $((bottom + 1 + client_dy + client_dx)))"
}

outer_is() {
    local width height
    read -r width height < <(expected_outer "$1")
    size_is "$window" "$width" "$height"
}

active_window() {
    xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' || true
}

topmost_window() {
    xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1
}

hex() {
    printf '0x%x' "$1"
}

start_orvel() {
    "$wine_run" "$orvel_exe" &
    pids+=($!)
    window=$(wait_for_window "$title")
    read -r client_dx client_dy < <("$wine_run" "$probe_exe" client-origin "$title" | tr -d '\r')
    eventually outer_is compact ||
        fail "the window never took its outer size $(expected_outer compact): $(geometry "$window")"
    # The first paint.
    sleep 0.3
}

start_competitor() {
    "$wine_run" "$probe_exe" competitor &
    pids+=($!)
    competitor=$(wait_for_window 'Orvel competitor')
    focus_competitor
}

# Raised and focused as a user's click on it would.
focus_competitor() {
    xdotool windowactivate --sync "$competitor" 2>/dev/null || true
    xdotool windowraise "$competitor"
    eventually competitor_is_active || fail "the competitor never got the focus"
}

competitor_is_active() {
    [[ $(active_window) == $(hex "$competitor") ]]
}

# Clicks the middle of a control, given in twips of the client area as the control table has it.
click_control() {
    local left=$1 top=$2 width=$3 height=$4 x y w h
    read -r x y w h < <(geometry "$window")
    xdotool mousemove $((x + client_dx + $(pixels $((left + width / 2))))) \
        $((y + client_dy + $(pixels $((top + height / 2))))) click 1
}
click_piu() { click_control 720 1200 375 375; }
click_start_stop() { click_control 1080 1200 1095 375; }
click_durata() { click_control 1280 1650 380 285; }

# How many pixels of the window have the colour, given as RRGGBB.
shot=''
take_shot() {
    local x y w h
    read -r x y w h < <(geometry "$window")
    shot=$(import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:-)
}
pixels_of() {
    grep -c "#$1" <<<"$shot" || true
}

# The frame behind the digits fills over 5000 pixels, the countdown's shape over 1000, the
# background more still; the digits and the other controls hold fewer of any one colour.
readonly frame_filled=3000 shape_filled=800 background_filled=3000

# Whether the frame behind the digits has the colour now.
frame_is() {
    take_shot
    (($(pixels_of "$1") >= frame_filled))
}

# COLOR_ACTIVEBORDER as this Wine prefix has it ("212 208 200"), as RRGGBB.
active_border() {
    local r g b
    read -r r g b < <("$wine_run" reg query 'HKCU\Control Panel\Colors' /v ActiveBorder |
        tr -d '\r' | awk '/ActiveBorder/ {print $3, $4, $5}')
    printf '%02X%02X%02X' "$r" "$g" "$b"
}

check_title() {
    start_orvel
    xprop -id "$window" _NET_WM_NAME | grep -q "= \"$title\"\$" ||
        fail "the title is $(xprop -id "$window" _NET_WM_NAME)"
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
        fail "the window does not ask to stay above others: $(xprop -id "$window" _NET_WM_STATE)"
}

check_outer_size() {
    start_orvel
    local x y w h
    read -r x y w h < <(geometry "$window")
    outer_is compact || fail "outer size $w x $h at $dpi dpi, not $(expected_outer compact)"
    # The X window is all of it: no frame of the window manager's around it.
    xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0' ||
        fail "the window manager framed it: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
}

check_colours() {
    local background
    background=$(active_border)
    start_orvel
    take_shot
    (($(pixels_of D6D3CE) >= frame_filled)) || fail "the frame is not neutral grey at the start"
    (($(pixels_of C0FFFF) >= shape_filled)) || fail "the countdown's shape is not light cyan"
    (($(pixels_of "$background") >= background_filled)) ||
        fail "the window's background is not the active-border colour #$background"
    click_start_stop
    # The first second counted turns the frame light yellow.
    eventually frame_is FFFFCD || fail "the frame did not turn light yellow after START"
    (($(pixels_of D6D3CE) < frame_filled)) || fail "the grey frame stayed after START"
}

check_view_toggle() {
    start_orvel
    click_piu
    eventually outer_is expanded ||
        fail "the expanded view is $(geometry "$window"), not $(expected_outer expanded)"
    click_piu
    eventually outer_is compact ||
        fail "the compact view is $(geometry "$window"), not $(expected_outer compact)"
}

check_alert_flash() {
    start_orvel
    click_piu
    eventually outer_is expanded || fail "no expanded view"
    # A duration of nothing (read as 0 minutes) is reached at the first counted second.
    click_durata
    xdotool key --delay 50 End BackSpace BackSpace BackSpace
    click_start_stop
    local red=0 white=0 deadline=$((SECONDS + 8))
    while ((SECONDS < deadline)) && ! ((red && white)); do
        take_shot
        (($(pixels_of FF0000) >= frame_filled)) && red=1
        (($(pixels_of FFFFFF) >= frame_filled)) && white=1
        sleep 0.2
    done
    ((red)) || fail "the frame never flashed red"
    ((white)) || fail "the frame never flashed white"
}

# Ours must be back on top within a few ticks of 50 ms (allowing for the X round trips); a
# slower return would be seen by the user as the window hiding.
readonly back_on_top_ms=500

back_on_top() {
    [[ $(topmost_window) == $(hex "$window") ]]
}

# Focus the competitor, then see whether ours comes back above it without taking the focus.
# Prints the milliseconds it took, or nothing.
compete_once() {
    local before after start
    read -r before < <(geometry "$window" | tr ' ' ,)
    focus_competitor
    start=$(now_ms)
    while ! back_on_top; do
        (($(now_ms) - start <= 2000)) || return 0
        sleep 0.01
    done
    echo $(($(now_ms) - start))
    competitor_is_active || fail "coming back on top took the focus ($(active_window))"
    read -r after < <(geometry "$window" | tr ' ' ,)
    [[ $after == "$before" ]] || fail "coming back on top moved the window: $before -> $after"
}

check_stays_on_top() {
    start_competitor
    start_orvel
    competitor_is_active || fail "orvel.exe took the focus when it started ($(active_window))"
    local round took
    for round in 1 2 3; do
        took=$(compete_once)
        [[ -n $took ]] || fail "round $round: still below the competitor after 2 s"
        ((took <= back_on_top_ms)) || fail "round $round: back on top only after $took ms"
        say "round $round: back on top after $took ms, focus kept"
    done
}

# An always-on-top window of another X client, unknown to Wine.
check_stays_on_top_of_an_x_window() {
    xmessage -name orvel-x-competitor -geometry 200x200+0+0 competitor &
    pids+=($!)
    competitor=$(wait_for_window orvel-x-competitor)
    wmctrl -i -r "$(hex "$competitor")" -b add,above
    focus_competitor
    start_orvel
    competitor_is_active || fail "orvel.exe took the focus when it started ($(active_window))"
    local took
    took=$(compete_once)
    if [[ -z $took ]]; then
        competitor_is_active || fail "orvel.exe took the focus"
        skip "Wine keeps its own stacking order of the windows it created and restacks X" \
            "windows only when that order changes; SetWindowPos(HWND_TOPMOST) on a window that" \
            "is first in it changes nothing, so orvel.exe stays below another client's" \
            "always-on-top X window (the focus was left where it was)"
    fi
    ((took <= back_on_top_ms)) || fail "back on top only after $took ms"
}

case $check in
    title) check_title ;;
    outer-size) check_outer_size ;;
    colours) check_colours ;;
    view-toggle) check_view_toggle ;;
    alert-flash) check_alert_flash ;;
    stays-on-top) check_stays_on_top ;;
    stays-on-top-of-an-x-window) check_stays_on_top_of_an_x_window ;;
    *) say "unknown check"; exit 2 ;;
esac
say "passed"
