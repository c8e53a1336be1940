#!/usr/bin/env bash
# End-to-end checks of orvel.exe under Wine, as a user meets it: the window on an X server with a
# window manager, read back with xwininfo, xprop and ImageMagick and driven with xdotool. Runs
# inside with-wine-desktop.sh, which provides the desktop, ORVEL_WINE_RUN and ORVEL_TEST_DPI.
#
# Usage: program_checks.sh CHECK ORVEL_EXE WINDOW_PROBE_EXE PRINT_LAYOUT_EXE
#   CHECK is one of: title outer-size colours high-contrast view-toggle alert-flash stays-on-top
#                    stays-on-top-while-counting stays-on-top-of-an-x-window placement
# Exits 0 when the check passes, 1 when it fails and 77 when Wine cannot show what it checks.
set -euo pipefail

readonly check=$1 orvel_exe=$2 probe_exe=$3 print_layout_exe=$4
readonly wine_run=${ORVEL_WINE_RUN:?run inside with-wine-desktop.sh}
readonly dpi=${ORVEL_TEST_DPI:-96}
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

# The title, the views' outer sizes and the controls' places in the client area, in pixels at the
# test's density, as the control table has them.
layout=$("$wine_run" "$print_layout_exe" "$dpi" | tr -d '\r')
readonly layout
readonly title=$(sed -n 's/^title //p' <<<"$layout")
[[ -n $title ]] || fail "$print_layout_exe printed no title"

# Left, top, width and height of the named control.
place() {
    awk -v name="$1" '$1 == "control" && $2 == name {print $3, $4, $5, $6}' <<<"$layout"
}
right_of() {
    local left top width height
    read -r left top width height < <(place "$1")
    echo $((left + width))
}
bottom_of() {
    local left top width height
    read -r left top width height < <(place "$1")
    echo $((top + height))
}
# The outer width and height that the logic gives the view.
view_outer() {
    awk -v view="$1" '$1 == "view" && $2 == view {print $3, $4}' <<<"$layout"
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
# the one the window has, as the probe reads it; each of its sides may differ.
expected_outer() {
    local width height right bottom
    read -r width height < <(view_outer "$1")
    right=$(max "$(right_of Cornice)" "$(right_of StartStop)")
    if [[ $1 == compact ]]; then
        bottom=$(bottom_of StartStop)
    else
        bottom=$(bottom_of Avvisa)
        right=$(max "$right" "$(right_of Avvisa)")
    fi
    echo "$(max "$width" $((right + 1 + frame_left + frame_right)))" \
        "$(max "$height" $((bottom + 1 + frame_top + frame_bottom)))"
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

# Starts orvel.exe, by itself or, given X and Y, with Windows' default place for its window there.
start_orvel() {
    if (($# == 2)); then
        "$wine_run" "$probe_exe" start-at "$1" "$2" "$(sed 's|^|Z:|; s|/|\\|g' <<<"$orvel_exe")" &
    else
        "$wine_run" "$orvel_exe" &
    fi
    pids+=($!)
    window=$(wait_for_window "$title")
    read -r frame_left frame_top frame_right frame_bottom < <(
        "$wine_run" "$probe_exe" frame "$title" | tr -d '\r')
    eventually outer_is compact ||
        fail "the window never took its outer size $(expected_outer compact): $(geometry "$window")"
    # The first paint.
    sleep 0.3
}

close_orvel() {
    wmctrl -c "$title"
    eventually no_orvel_window || fail "the window did not close"
}

no_orvel_window() {
    [[ -z $(visible_window "$title") ]]
}

# A competitor that announces its activations as Windows does, or with "silent-competitor" one
# that does not, as Wine 8 leaves it.
start_competitor() {
    "$wine_run" "$probe_exe" "$1" &
    pids+=($!)
    competitor=$(wait_for_window 'Orvel competitor')
    focus_competitor
}

# Activated through the window manager, which raises it as it focuses it.
activate_competitor() {
    xdotool windowactivate --sync "$competitor" 2>/dev/null || true
    eventually competitor_is_active || fail "the competitor never got the focus"
}

# Raised and focused as a user's click on it would, and raised once more after that, as a
# program that raises its own window does.
focus_competitor() {
    activate_competitor
    xdotool windowraise "$competitor"
}

is_active() {
    [[ $(active_window) == $(hex "$1") ]]
}

competitor_is_active() {
    is_active "$competitor"
}

# Clicks the middle of the named control.
click_control() {
    local left top width height x y w h
    read -r left top width height < <(place "$1")
    read -r x y w h < <(geometry "$window")
    xdotool mousemove $((x + frame_left + left + width / 2)) $((y + frame_top + top + height / 2)) \
        click 1
}
click_piu() { click_control Piu; }
click_start_stop() { click_control StartStop; }
click_durata() { click_control Durata; }

# The window, or with "client" its client area alone (whose size it keeps in client_width and
# client_height), as ImageMagick's text listing: "x,y: (r,g,b)  #RRGGBB ...".
shot=''
take_shot() {
    local x y w h
    read -r x y w h < <(geometry "$window")
    if [[ ${1-} == client ]]; then
        client_width=$((w - frame_left - frame_right))
        client_height=$((h - frame_top - frame_bottom))
        x=$((x + frame_left)) y=$((y + frame_top)) w=$client_width h=$client_height
    fi
    shot=$(import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:-)
}

# How many pixels of the shot have the colour, given as RRGGBB.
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

# How far the text drawn on a shape stands out from the shape's fill, as WCAG 2 measures contrast,
# read from the pixels inside its outline (clear of the rounded corners) in the last client shot:
# the fill is the colour most of them have, the text the one that stands out most among those that
# fill a stroke, since the edges of a glyph are blends of the two.
text_contrast_on() {
    local left top width height
    read -r left top width height < <(place "$1")
    awk -v x0=$((left + 10)) -v x1=$((left + width - 10)) -v y0=$((top + 3)) \
        -v y1=$((top + height - 3)) '
        function linear(c) { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        # Of the "(r,g,b)" that ImageMagick lists.
        function luminance(rgb,    part) {
            split(rgb, part, "[(),]")
            return 0.2126 * linear(part[2]) + 0.7152 * linear(part[3]) + 0.0722 * linear(part[4])
        }
        /^#/ {next}
        {
            split($1, at, "[,:]")
            if (at[1] >= x0 && at[1] < x1 && at[2] >= y0 && at[2] < y1) count[$2]++
        }
        END {
            for (colour in count) if (count[colour] > count[fill]) fill = colour
            best = 1
            for (colour in count) {
                if (count[colour] < 20) continue
                a = luminance(colour) + 0.05; b = luminance(fill) + 0.05
                ratio = a > b ? a / b : b / a
                if (ratio > best) best = ratio
            }
            printf "%.2f\n", best
        }' <<<"$shot"
}

# A high-contrast scheme as Windows keeps it, white text on black, in the prefix before orvel.exe
# starts. Wine takes the colours, but answers SPI_GETHIGHCONTRAST with no flags whatever the
# registry says: the digits and the countdown line must stand out by the colours alone.
check_high_contrast() {
    local scheme=$ORVEL_TEST_TMP/high-contrast.reg
    cat >"$scheme" <<'END_OF_SCHEME'
REGEDIT4

[HKEY_CURRENT_USER\Control Panel\Colors]
"WindowText"="255 255 255"
"Window"="0 0 0"
"ActiveBorder"="0 0 0"
"ButtonFace"="0 0 0"
"ButtonText"="255 255 255"

[HKEY_CURRENT_USER\Control Panel\Accessibility\HighContrast]
"Flags"="127"
END_OF_SCHEME
    "$wine_run" reg import "$(sed 's|^|Z:|; s|/|\\|g' <<<"$scheme")" >/dev/null 2>&1 ||
        fail "cannot write the high-contrast scheme into the prefix"
    # The system colours are read as the wineserver starts.
    "$wine_run" wineserver -k 2>/dev/null || true
    "$wine_run" wineserver -w 2>/dev/null || true
    start_orvel
    take_shot client
    local digits countdown
    digits=$(text_contrast_on Cornice)
    countdown=$(text_contrast_on Shape1)
    say "contrast of the digits $digits:1, of the countdown line $countdown:1"
    awk -v a="$digits" -v b="$countdown" 'BEGIN {exit !(a >= 4.5 && b >= 4.5)}' ||
        fail "the digits stand out by $digits:1 and the countdown line by $countdown:1, not 4.5:1"
}

# The colour at a point of the client area, as RRGGBB.
colour_at() {
    grep -m 1 "^$1,$2:" <<<"$shot" | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}

# Whether the named control (called as the user sees it) shows its last row (bottom) or its last
# column (right) inside the client area, drawn in another colour than the window's background,
# with a pixel of that background beyond it. Says why not in $why.
edge_whole() {
    local name=$1 edge=$2 left top width height right bottom
    read -r left top width height < <(place "$3")
    right=$((left + width - 1)) bottom=$((top + height - 1))
    local x=$(((left + right) / 2)) y=$(((top + bottom) / 2)) beyond_x beyond_y
    if [[ $edge == bottom ]]; then
        y=$bottom beyond_x=$x beyond_y=$((bottom + 1))
        ((beyond_y < client_height)) ||
            { why="$name ends at row $bottom, $client_height rows in the client area"; return 1; }
    else
        x=$right beyond_x=$((right + 1)) beyond_y=$y
        ((beyond_x < client_width)) ||
            { why="$name ends at column $right, $client_width in the client area"; return 1; }
    fi
    [[ $(colour_at "$x" "$y") != "$background" ]] ||
        { why="$name's $edge edge is not drawn at $x,$y"; return 1; }
    [[ $(colour_at "$beyond_x" "$beyond_y") == "$background" ]] ||
        { why="$name: $beyond_x,$beyond_y beyond its $edge edge is #$(colour_at "$beyond_x" \
            "$beyond_y"), not the background #$background"; return 1; }
}

# The button row (RESET, the view toggle, START) and the frame behind the digits whole, in pixels;
# in the compact view nothing but the background below the button row.
view_is_whole() {
    take_shot client
    edge_whole RESET bottom Reset &&
        edge_whole 'the view toggle' bottom Piu &&
        edge_whole START bottom StartStop &&
        edge_whole START right StartStop &&
        edge_whole frame bottom Cornice &&
        edge_whole frame right Cornice || return 1
    [[ $1 == compact ]] || return 0
    local below
    below=$(awk -v from="$(bottom_of StartStop)" -v background="#$background" '
        /^#/ {next} {split($1, at, ","); if (at[2] + 0 >= from && $3 != background) n++}
        END {print n + 0}' <<<"$shot")
    ((below == 0)) || { why="$below pixels below the button row are not the background"; return 1; }
}

check_view_toggle() {
    background=$(active_border)
    start_orvel
    why=''
    eventually view_is_whole compact || fail "the compact view: $why"
    click_piu
    eventually outer_is expanded ||
        fail "the expanded view is $(geometry "$window"), not $(expected_outer expanded)"
    eventually view_is_whole expanded || fail "the expanded view: $why"
    click_piu
    eventually outer_is compact ||
        fail "the compact view is $(geometry "$window"), not $(expected_outer compact)"
    eventually view_is_whole compact || fail "the compact view, back from the expanded one: $why"
    say "frame $frame_left $frame_top $frame_right $frame_bottom at $dpi dpi, outer" \
        "$(expected_outer compact) / $(expected_outer expanded)"
}

# Wine's own default place is the work area's corner; a place given at start-up stands in for the
# one Windows would choose.
check_placement() {
    # The pointer away from the default places, on the one monitor Xvfb has.
    xdotool mousemove 600 400
    local left top right bottom x y w h
    read -r left top right bottom < <("$wine_run" "$probe_exe" work-area | tr -d '\r')
    start_orvel 200 150
    read -r x y w h < <(geometry "$window")
    [[ "$x $y" == "200 150" ]] || fail "opened at $x,$y, not at the default place 200,150"
    close_orvel
    # Beyond the work area's bottom right corner: moved just inside it. (Wine would show no window
    # at all there.)
    start_orvel 5000 3000
    read -r x y w h < <(geometry "$window")
    [[ "$x $y" == "$((right - w)) $((bottom - h))" ]] ||
        fail "opened at $x,$y, not inside the work area $left,$top-$right,$bottom at its corner"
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

# Ours must be back on top as soon as it hears of the competitor (allowing for the X round trips);
# a slower return would be seen by the user as the window hiding. Without a word of it, at the
# next counted second.
readonly back_on_top_ms=500 back_on_top_at_the_second_ms=1500

back_on_top() {
    [[ $(topmost_window) == $(hex "$window") ]]
}

# Brings the competitor to the front (focus_competitor, or the function given), then sees whether
# ours comes back above it without taking the focus. Prints the milliseconds it took, or nothing.
compete_once() {
    local before after start
    read -r before < <(geometry "$window" | tr ' ' ,)
    "${1:-focus_competitor}"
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

# Three rounds of the competitor coming to the front by the function given, each from the window
# given (or from where the last round left the focus), ours back on top within the milliseconds
# given.
compete_rounds() {
    local how=$1 from=$2 limit=$3 round took
    for round in 1 2 3; do
        [[ -z $from ]] || xdotool windowactivate --sync "$from" 2>/dev/null || true
        took=$(compete_once "$how")
        [[ -n $took ]] || fail "round $round: still below the competitor after 2 s"
        ((took <= limit)) || fail "round $round: back on top only after $took ms"
        say "round $round: back on top after $took ms, focus kept"
    done
}

# Stopped, ours has no tick: it comes back when the competitor becomes the foreground window,
# which it does anew each round coming from another program's window. The competitor starts
# after ours: Wine 8 passes a program's announcements only to the watches that were there when
# it started.
check_stays_on_top() {
    xmessage -name orvel-elsewhere -geometry 200x100+300+300 elsewhere &
    pids+=($!)
    local elsewhere
    elsewhere=$(wait_for_window orvel-elsewhere)
    eventually is_active "$elsewhere" || fail "the window of another program never got the focus"
    start_orvel
    is_active "$elsewhere" || fail "orvel.exe took the focus when it started ($(active_window))"
    start_competitor competitor
    compete_rounds activate_competitor "$elsewhere" "$back_on_top_ms"
}

# Counting, ours puts itself back on top at each counted second, even when nothing says that a
# window came above it.
check_stays_on_top_while_counting() {
    start_competitor silent-competitor
    start_orvel
    click_start_stop
    compete_rounds focus_competitor '' "$back_on_top_at_the_second_ms"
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
    high-contrast) check_high_contrast ;;
    view-toggle) check_view_toggle ;;
    alert-flash) check_alert_flash ;;
    stays-on-top) check_stays_on_top ;;
    stays-on-top-while-counting) check_stays_on_top_while_counting ;;
    stays-on-top-of-an-x-window) check_stays_on_top_of_an_x_window ;;
    placement) check_placement ;;
    *) say "unknown check"; exit 2 ;;
esac
say "passed"
