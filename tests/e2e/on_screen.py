"""Reachable on screen: the screen shrinks under the window, as when a laptop leaves its large
monitor (RandR on the X server), and the window ends up wholly on what is left of it, with a window
manager (ORVEL_TEST_WM) or without one."""

import re
import time

from orvel_desktop import WM, Orvel, check, eventually, run, run_case

# The window near the bottom right of the harness's 1280 x 1024 screen, then the screen at 800 x 600:
# the window would lie wholly outside it.
NEAR_THE_CORNER = (1100, 850)
SHRUNK = (800, 600)
SHRUNK_MODE = ["38.25", "800", "832", "912", "1024", "600", "603", "607", "624", "-hsync", "+vsync"]


def outer_rect(orvel):
    """Left, top, width and height of the window with the window manager's frame."""
    x, y, width, height = orvel.client_geometry()
    left, right, top, bottom = orvel.frame_extents()
    return x - left, y - top, width + left + right, height + top + bottom


def screen_size():
    text = run("xwininfo", "-root")
    return tuple(int(re.search(r"%s:\s+(\d+)" % field, text).group(1))
                 for field in ("Width", "Height"))


def wholly_inside(rect, size):
    left, top, width, height = rect
    return left >= 0 and top >= 0 and left + width <= size[0] and top + height <= size[1]


def screen_shrinks(binary):
    with Orvel(binary) as orvel:
        if WM != "none":
            orvel.wait_for_frame()
        left, top = NEAR_THE_CORNER
        if WM == "none":
            run("xdotool", "windowmove", str(orvel.window), str(left), str(top))
        else:
            run("wmctrl", "-i", "-r", hex(orvel.window), "-e", "0,%d,%d,-1,-1" % (left, top))
        # A window manager may place the client there, or the frame.
        moved = eventually(lambda: outer_rect(orvel)[0] >= left - 50 and
                           outer_rect(orvel)[1] >= top - 50, timeout=5)
        check(moved, "the window never went near the corner: %s" % (outer_rect(orvel),))
        # Whatever the move set going has settled, as for a window that stood there for long.
        time.sleep(1.0)
        run("xrandr", "--newmode", "800x600_orvel", *SHRUNK_MODE)
        run("xrandr", "--addmode", "screen", "800x600_orvel")
        run("xrandr", "--output", "screen", "--mode", "800x600_orvel")
        check(eventually(lambda: screen_size() == SHRUNK, timeout=5),
              "the screen never shrank to %d x %d; the test proves nothing" % SHRUNK)
        check(not wholly_inside((left, top, 151, 137), SHRUNK),
              "the corner is inside the shrunk screen; the test proves nothing")
        shown = eventually(lambda: wholly_inside(outer_rect(orvel), SHRUNK), timeout=10)
        check(shown, "after the screen shrank to %d x %d on %s the window lay at %s, not wholly on "
              "it" % (SHRUNK + (WM, outer_rect(orvel))))
        orvel.assert_alive()


if __name__ == "__main__":
    run_case({"screen_shrinks": screen_shrinks})
