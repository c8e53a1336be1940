"""The promises that depend on the window manager, held on each desktop that with-desktop.sh can
start (ORVEL_TEST_WM names it): every control of the view whole and nothing of the other view, back
on top of an always-on-top window without taking the focus, no restacking while nobody competes,
none between two timers, no storm among many, and on plain Wayland one line that says what works
there."""

import os
import re
import subprocess
import time

from on_top import ALLOWED_TICKS, TRIES, on_top_of_list, stacking_changes, ticks_covered
from orvel_desktop import (CONTROLS, WM, Orvel, PropertySpy, RestackSpy, Rival, active_window,
                           check, eventually, kill_window_manager, run, run_case, stacking,
                           window_manager_alive)

# Where the window manager has an always-on-top layer that a restack can reach.
HAS_ABOVE = WM in ("openbox", "mutter", "kwin", "xfwm4", "i3", "mutter-wayland")
# Where the window can ask for a title bar with only a close button, and get it: openbox offers
# minimise whatever a window asks.
CLOSE_ONLY = WM in ("mutter", "kwin", "xfwm4", "mutter-wayland")
# Where it keeps a stacking list that tells the order.
HAS_STACKING_LIST = WM != "weston"

# What the view needs, in pixels of the client area, and the outer size of each view.
COMPACT_NEEDS = (146, 106)
EXPANDED_NEEDS = (146, 154)
COMPACT_OUTER = (151, 137)
EXPANDED_OUTER = (151, 193)

REFUSED = "orvel: the window manager did not put the window back on top"
NEVER_FOCUSED = "no longer puts itself back on top"


class ClientPixels:
    """The client area as it is on screen."""

    def __init__(self, orvel):
        _, _, self.width, self.height = orvel.client_geometry()
        # The window's own pixels: XWayland has no image of its root window to crop them from.
        text = run("import", "-window", hex(orvel.window), "-depth", "8", "txt:-")
        self.colours = {}
        for match in re.finditer(r"^(\d+),(\d+): .*?#([0-9A-F]{6})", text, re.M):
            self.colours[(int(match.group(1)), int(match.group(2)))] = match.group(3)
        # Between the countdown's band and "+": nothing but the window itself.
        self.background = self.colours[(84, 60)]

    def at(self, x, y):
        return self.colours.get((x, y))

    def is_background(self, x, y):
        return self.at(x, y) == self.background


def settle(orvel):
    """Waits until the window manager has framed the window and its size holds still."""
    if WM not in ("i3", "weston", "none"):
        orvel.wait_for_frame()
    last = None
    for _ in range(40):
        now = (orvel.client_geometry(), orvel.frame_extents())
        if now == last:
            break
        last = now
        time.sleep(0.15)
    # On a busy machine mutter can still lose a click on a window that it has just put on screen.
    time.sleep(0.5)


def expected_client(orvel, outer, needs):
    """The outer size less the frame, grown to what the view needs; nothing where the window
    manager does not say what frame it draws."""
    left, right, top, bottom = orvel.frame_extents()
    if (left, right, top, bottom) == (0, 0, 0, 0):
        return None
    return max(outer[0] - left - right, needs[0]), max(outer[1] - top - bottom, needs[1])


def check_client_size(orvel, outer, needs, view):
    """Where the window manager tells its frame, the outer size is the table's wherever the frame
    leaves the view room, and grows by just what the view needs where it does not."""
    if expected_client(orvel, outer, needs) is None:
        return
    check(eventually(lambda: orvel.client_geometry()[2:] ==
                     expected_client(orvel, outer, needs), timeout=3),
          "the %s view's client area was %s on %s with the frame %s, instead of %s" %
          (view, orvel.client_geometry()[2:], WM, orvel.frame_extents(),
           expected_client(orvel, outer, needs)))


def check_edges(pixels, name, view, right_spare=False, bottom_spare=False):
    """The control's last row and column are drawn within the client area, and, where asked, the
    pixel beyond is the window's own."""
    left, top, width, height = CONTROLS[name]
    right, bottom = left + width, top + height
    middle_x, middle_y = left + width // 2, top + height // 2
    check(pixels.width >= right and pixels.height >= bottom,
          "%s was cut off in the %s view on %s: the client area is %d x %d, the control ends at "
          "%d, %d" % (name, view, WM, pixels.width, pixels.height, right, bottom))
    check(not pixels.is_background(middle_x, bottom - 1),
          "the bottom edge of %s was not drawn in the %s view on %s" % (name, view, WM))
    check(not pixels.is_background(right - 1, middle_y),
          "the right edge of %s was not drawn in the %s view on %s" % (name, view, WM))
    if bottom_spare:
        check(pixels.is_background(middle_x, bottom),
              "nothing was left below %s in the %s view on %s" % (name, view, WM))
    if right_spare:
        check(pixels.is_background(right, middle_y),
              "nothing was left to the right of %s in the %s view on %s" % (name, view, WM))


def only_background(pixels, first_row, view):
    stray = [(x, y) for (x, y), colour in pixels.colours.items()
             if y >= first_row and colour != pixels.background]
    check(not stray, "something showed below the %s view's last row on %s, at %s" %
          (view, WM, stray[:5]))


def check_compact(orvel):
    check_client_size(orvel, COMPACT_OUTER, COMPACT_NEEDS, "compact")
    time.sleep(0.3)
    pixels = ClientPixels(orvel)
    for name in ("Reset", "Piu", "StartStop"):
        check_edges(pixels, name, "compact", bottom_spare=True)
    check_edges(pixels, "AddMin", "compact")
    check_edges(pixels, "DecMin", "compact", right_spare=True)
    check_edges(pixels, "StartStop", "compact", right_spare=True)
    check_edges(pixels, "Cornice", "compact", right_spare=True)
    # The duration field and the beep switch lie below; not a sliver of them may show.
    only_background(pixels, COMPACT_NEEDS[1] - 1, "compact")


def check_expanded(orvel):
    check_client_size(orvel, EXPANDED_OUTER, EXPANDED_NEEDS, "expanded")
    time.sleep(0.3)
    pixels = ClientPixels(orvel)
    for name in ("Reset", "Piu", "StartStop", "AddMin", "DecMin", "Cornice", "Durata"):
        check_edges(pixels, name, "expanded")
    left, top, width, height = CONTROLS["Avvisa"]
    check(pixels.height > top + height,
          "the beep switch was cut off in the expanded view on %s" % WM)
    box = [pixels.at(x, y) for x in range(left, left + 20) for y in range(top, top + height)]
    check(any(colour != pixels.background for colour in box),
          "the beep switch's box did not show in the expanded view on %s" % WM)
    only_background(pixels, EXPANDED_NEEDS[1] - 1, "expanded")


def whole_views(binary):
    neighbour = Rival("Neighbour", above=False)
    try:
        neighbour.activate()
        focus = input_focus()
        with Orvel(binary) as orvel:
            settle(orvel)
            # Before any click, which gives it the focus as it does any window.
            if HAS_STACKING_LIST:
                check(active_window() == neighbour.window,
                      "the focus left the window the user was in when Orvel opened on %s" % WM)
            check(input_focus() == focus,
                  "the keyboard left the window the user was in when Orvel opened on %s" % WM)
            state = orvel.property("_NET_WM_STATE")
            check("DEMANDS_ATTENTION" not in state,
                  "the window asked for attention on %s: %s" % (WM, state.strip()))
            if CLOSE_ONLY:
                actions = orvel.property("_NET_WM_ALLOWED_ACTIONS")
                check("_NET_WM_ACTION_CLOSE" in actions and "MINIMIZE" not in actions and
                      "MAXIMIZE" not in actions,
                      "the title bar offered more than closing on %s: %s" % (WM, actions.strip()))
            check_compact(orvel)
            orvel.click("Piu")
            check_expanded(orvel)
            orvel.click("Piu")
            check_compact(orvel)
    finally:
        neighbour.close()


def input_focus():
    return run("xdotool", "getwindowfocus", check_status=False).strip()


def rival_competes(orvel, rival):
    """Five times: the rival is raised and focused, Orvel comes back above it within two ticks,
    and the rival keeps the focus."""
    geometry = orvel.client_geometry()
    spy = PropertySpy("_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW")
    try:
        for attempt in range(1, TRIES + 1):
            time.sleep(0.3)
            since = time.monotonic()
            rival.activate()
            focus = input_focus()
            back = eventually(lambda: on_top_of_list(stacking(), orvel.window), timeout=3)
            check(back, "another always-on-top window stayed above Orvel on %s (try %d of %d); "
                  "orvel said: %s" % (WM, attempt, TRIES, orvel.stderr().strip() or "nothing"))
            ticks = ticks_covered(stacking_changes(spy, since), orvel.window)
            check(ticks is not None, "Orvel never came back on top in the list on %s (try %d of %d)"
                  % (WM, attempt, TRIES))
            check(ticks <= ALLOWED_TICKS,
                  "another window stayed above Orvel for %.1f ticks on %s (try %d of %d)" %
                  (ticks, WM, attempt, TRIES))
            time.sleep(0.3)
            check(active_window() == rival.window,
                  "the focus went from the raised window to %s when Orvel came back on top on %s "
                  "(try %d of %d)" % (hex(active_window() or 0), WM, attempt, TRIES))
            check(input_focus() == focus,
                  "the keyboard went from the raised window to %s when Orvel came back on top on "
                  "%s (try %d of %d)" % (input_focus(), WM, attempt, TRIES))
            check(orvel.client_geometry() == geometry,
                  "Orvel moved or changed size when it came back on top on %s" % WM)
    finally:
        spy.close()


def restacks_during(seconds):
    """How often the order of the top-level windows changed: the stacking list, or without one
    every restack that the X server carried out."""
    if HAS_STACKING_LIST:
        spy = PropertySpy("_NET_CLIENT_LIST_STACKING")
        try:
            time.sleep(seconds)
            return len(spy.snapshot()) - 1
        finally:
            spy.close()
    watcher = subprocess.Popen(["xev", "-root", "-event", "substructure"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        time.sleep(seconds)
    finally:
        watcher.terminate()
    output = watcher.communicate(timeout=5)[0]
    return len(re.findall(r"^ConfigureNotify event", output, re.M))


def back_on_top(binary):
    with Orvel(binary) as orvel:
        settle(orvel)
        rival = Rival()
        try:
            if HAS_ABOVE:
                check(eventually(lambda: on_top_of_list(stacking(), orvel.window), timeout=3),
                      "a new always-on-top window stayed above Orvel on %s" % WM)
                # Stopped, the window has no timer at all: the X server's events alone bring it
                # back; then while it counts.
                rival_competes(orvel, rival)
                orvel.start_counting()
                rival_competes(orvel, rival)
                check(REFUSED not in orvel.stderr() and NEVER_FOCUSED not in orvel.stderr(),
                      "orvel said on %s: %s" % (WM, orvel.stderr().strip()))
                return
            orvel.start_counting()
            # No always-on-top layer: said once, and no fight.
            rival.activate()
            check(eventually(lambda: REFUSED in orvel.stderr(), timeout=5),
                  "orvel did not say on %s that the window may be covered; it said: %s" %
                  (WM, orvel.stderr().strip() or "nothing"))
            rival.activate()
            time.sleep(1.5)
            changes = restacks_during(3)
            check(changes <= 2, "the order of the windows changed %d times in 3 seconds on %s "
                  "while Orvel and another window competed" % (changes, WM))
            check(orvel.stderr().count(REFUSED) == 1,
                  "orvel said more than once on %s: %s" % (WM, orvel.stderr().strip()))
        finally:
            rival.close()


def new_window_manager(binary):
    """The window manager is killed and another one, with another frame, takes the screen: the
    window fits its outer size to the new frame, and the whole view shows."""
    with Orvel(binary) as orvel:
        settle(orvel)
        check_compact(orvel)
        first_frame = orvel.frame_extents()
        kill_window_manager()
        home = os.path.join(os.environ["ORVEL_TEST_TMP"], "next-wm")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_DATA_HOME=os.path.join(home, "data"))
        following = subprocess.Popen(["xfwm4", "--replace", "--sm-client-disable"], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            framed = eventually(lambda: window_manager_alive() and
                                orvel.frame_extents() not in (first_frame, (0, 0, 0, 0)),
                                timeout=30, interval=0.1)
            check(framed, "the new window manager never framed Orvel; the test proves nothing")
            settle(orvel)
            check_compact(orvel)
            orvel.assert_alive()
        finally:
            following.terminate()
            following.wait(timeout=10)


def quiet_alone(binary):
    with Orvel(binary) as orvel:
        settle(orvel)
        orvel.start_counting()
        time.sleep(1.0)
        changes = restacks_during(3)
        check(changes == 0, "the order of the windows changed %d times in 3 seconds on %s with "
              "nobody competing" % (changes, WM))


def two_orvels(binary):
    first = Orvel(binary, stderr_path=os.path.join(os.environ["ORVEL_TEST_TMP"], "first.stderr"))
    with first:
        settle(first)
        first.start_counting()
        # The second may open over the first: each is started while it is the one on top.
        second = Orvel(binary,
                       stderr_path=os.path.join(os.environ["ORVEL_TEST_TMP"], "second.stderr"))
        with second:
            settle(second)
            # Apart, so that a click on one never lands on the other: a window manager may open
            # the second under the first, which has the focus, and between the two the order is
            # left as it is.
            if WM != "weston":
                x = 700 if first.client_geometry()[0] < 500 else 100
                run("wmctrl", "-i", "-r", hex(second.window), "-e", "0,%d,300,-1,-1" % x)
                settle(second)
            # Read by its text: a screen reader may place the second window where Qt first put
            # it, not where the window manager did.
            second.click("StartStop")
            check(eventually(lambda: second.read_elapsed() != "00:00", timeout=5),
                  "the second Orvel did not start counting on %s" % WM)
            time.sleep(1.0)
            changes = restacks_during(5)
            check(changes == 0, "with two Orvels open the order of the windows changed %d times "
                  "in 5 seconds on %s" % (changes, WM))
            first.assert_alive()
            second.assert_alive()


# Enough timers that, were each to answer the others' restacks with one of its own, the window
# manager would fall behind: openbox did from 15 of them.
STORM_ORVELS = 16
# The rival raises itself every 100 ms, this many times.
STORM_RAISES = 30
# What each raise may bring: the rival's own restack and one of each timer's, with room for a
# window manager that lists an order twice. Answering each other, the timers made two to four
# times as many on openbox, xfwm4 and kwin.
STORM_LISTS_PER_RAISE = 1.3 * (STORM_ORVELS + 1)
# Once the rival has gone, how soon the desktop is quiet, and for how long it is then watched.
STORM_CALM_S = 1.0
STORM_WATCHED_S = 3.0
# Restacks allowed in that time.
STORM_HANDFUL = 5


def storm(binary):
    """Many timers and an always-on-top window that raises itself every 100 ms: no more restacks
    than one of each timer for each raise, and once the rival has gone the desktop is quiet within
    a second."""
    # Without the accessibility bus: sixteen programs registering there would test the bus.
    orvels = [Orvel(binary, extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None},
                    stderr_path=os.path.join(os.environ["ORVEL_TEST_TMP"], "orvel-%d.stderr" % i),
                    wait=False)
              for i in range(STORM_ORVELS)]
    spy = None
    try:
        for orvel in orvels:
            orvel.wait_for_window(timeout=60)
        spy = RestackSpy()
        check(eventually(lambda: all(o.frame_extents() != (0, 0, 0, 0) for o in orvels),
                         timeout=30, interval=0.2), "not every Orvel was framed on %s" % WM)
        check(spy.wait_until_quiet(1.0, timeout=30),
              "%d Orvels alone never stopped restacking on %s" % (STORM_ORVELS, WM))
        rival = Rival()
        try:
            began = time.monotonic()
            run("xdotool", *["windowraise", str(rival.window), "sleep", "0.1"] * STORM_RAISES,
                timeout=60)
        finally:
            rival.close()
        gone = time.monotonic()
        time.sleep(STORM_CALM_S + STORM_WATCHED_S)
        lists = spy.stacking_lists_between(began, gone)
        check(lists <= STORM_LISTS_PER_RAISE * STORM_RAISES,
              "%d Orvels answered each other on %s: %d orders listed while the rival raised itself "
              "%d times" % (STORM_ORVELS, WM, lists, STORM_RAISES))
        calm = gone + STORM_CALM_S
        restacks = spy.restacks_between(calm, calm + STORM_WATCHED_S)
        check(restacks <= STORM_HANDFUL,
              "%d Orvels went on restacking on %s after the rival had gone: %d restacks in %.0f "
              "seconds, from %.0f s after it" % (STORM_ORVELS, WM, restacks, STORM_WATCHED_S,
                                                 STORM_CALM_S))
        for orvel in orvels:
            orvel.assert_alive()
    finally:
        if spy is not None:
            spy.close()
        for orvel in orvels:
            orvel.stop()


def plain_wayland(binary):
    """Only the Wayland display: the window opens there, and one line says what works."""
    orvel = subprocess.Popen([binary], env=dict(os.environ, DISPLAY="", QT_QPA_PLATFORM=""),
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        time.sleep(3)
        ended = orvel.poll()
    finally:
        orvel.terminate()
    said = orvel.communicate(timeout=5)[1].splitlines()
    check(ended is None, "orvel ended on plain Wayland with status %s: %s" % (ended, said))
    check(len(said) == 1 and "Always on Top" in said[0] and "Keep Above Others" in said[0],
          "orvel said on plain Wayland: %r" % said)


if __name__ == "__main__":
    run_case({"whole_views": whole_views, "back_on_top": back_on_top, "quiet_alone": quiet_alone,
              "two_orvels": two_orvels, "plain_wayland": plain_wayland, "storm": storm,
              "new_window_manager": new_window_manager})
