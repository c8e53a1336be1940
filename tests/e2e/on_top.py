"""Staying above every other window without taking the focus, and costing nothing while nobody
competes."""

import math
import os
import signal
import time

from orvel_desktop import (TICK_S, ElapsedWitness, Orvel, PropertySpy, Rival, active_window,
                           check, eventually, kill_window_manager, root_children_bottom_to_top,
                           run_case, stacking, xprop_ids)

TRIES = 5
# From the moment another window is listed above ours, in 50 ms ticks: the event that announces it
# brings the restack request at once, and the window manager's next list shows it done, as soon as
# when a tick every 50 ms looked.
ALLOWED_TICKS = 2


def on_top_of_list(order, window):
    return bool(order) and order[-1] == window


def stacking_changes(spy, since):
    """The window manager's stacking lists that the spy has seen since that moment."""
    return [c for c in spy.snapshot()
            if c[0] >= since - 0.01 and c[1] == "_NET_CLIENT_LIST_STACKING"]


def ticks_covered(changes, window):
    """How many ticks another window stood above the window in those stacking lists: 0 where none
    showed it covered (it was back before the observer could read the list), None where it never
    came back on top in them."""
    covered = [t for t, _, line in changes if not on_top_of_list(xprop_ids(line), window)]
    if not covered:
        return 0
    uncovered = [t for t, _, line in changes
                 if on_top_of_list(xprop_ids(line), window) and t >= covered[0]]
    return (uncovered[0] - covered[0]) / TICK_S if uncovered else None


def rival_activated(binary):
    rival_competes(binary, lambda rival: rival.activate())


def rival_activated_and_raised(binary):
    """The raise lands right after the window manager has carried out Orvel's restack, within the
    same tick, so that the tick sees the very order it restacked against once before."""

    def activate_and_raise(rival):
        rival.activate()
        rival.raise_again()

    rival_competes(binary, activate_and_raise)


def rival_competes(binary, compete):
    with Orvel(binary) as orvel:
        orvel.wait_for_frame()
        orvel.start_counting()
        rival = Rival()
        try:
            check(eventually(lambda: on_top_of_list(stacking(), orvel.window), timeout=3),
                  "a new always-on-top window stayed above Orvel: %s" % stacking())
            geometry = orvel.client_geometry()
            # Each try starts from a settled desktop: several ticks after Orvel came back on top.
            time.sleep(0.3)
            spy = PropertySpy("_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW")
            try:
                for attempt in range(1, TRIES + 1):
                    since = time.monotonic()
                    compete(rival)
                    back = eventually(lambda: on_top_of_list(stacking(), orvel.window), timeout=3)
                    changes = stacking_changes(spy, since)
                    check(back, "another always-on-top window stayed above Orvel for good after "
                          "it was raised and focused (try %d of %d); orvel said: %s" %
                          (attempt, TRIES, orvel.stderr().strip() or "nothing"))
                    check(changes, "the window manager did not restack anything when the other "
                          "window was raised (try %d of %d); the test proves nothing" %
                          (attempt, TRIES))
                    ticks = ticks_covered(changes, orvel.window)
                    check(ticks is not None, "Orvel never appeared on top again in the window "
                          "manager's list (try %d of %d)" % (attempt, TRIES))
                    ticks = math.ceil(ticks)
                    check(ticks <= ALLOWED_TICKS,
                          "another always-on-top window stayed above Orvel for %d ticks "
                          "(try %d of %d)" % (ticks, attempt, TRIES))
                    # Long enough for a focus change that the restack might have brought.
                    time.sleep(0.3)
                    active = active_window()
                    check(active == rival.window,
                          "the focus went from the raised window to %s when Orvel came back on "
                          "top (try %d of %d)" %
                          ("Orvel" if active == orvel.window else hex(active or 0), attempt,
                           TRIES))
                    now = orvel.client_geometry()
                    check(now == geometry, "Orvel moved or changed size from %s to %s when it "
                          "came back on top (try %d of %d)" % (geometry, now, attempt, TRIES))
            finally:
                spy.close()
        finally:
            rival.close()
        orvel.assert_alive()


def quiet_alone(binary):
    with Orvel(binary) as orvel:
        orvel.wait_for_frame()
        orvel.start_counting()
        # A plain window that has the focus, below Orvel as it should be.
        neighbour = Rival("Neighbour", above=False)
        try:
            neighbour.activate()
            check(eventually(lambda: on_top_of_list(stacking(), orvel.window), timeout=3),
                  "a plain window stayed above Orvel: %s" % stacking())
            # Whatever the click and the new window set going has settled.
            time.sleep(0.5)
            spy = PropertySpy("_NET_CLIENT_LIST_STACKING")
            try:
                time.sleep(3)
                changes = spy.snapshot()[1:]
            finally:
                spy.close()
            check(not changes, "the stacking order changed %d times in 3 seconds while Orvel was "
                  "already on top: %s" % (len(changes), [c[2] for c in changes]))
            check(on_top_of_list(stacking(), orvel.window), "Orvel fell below another window")
        finally:
            neighbour.close()


def no_window_manager(binary):
    with Orvel(binary) as orvel:
        started = orvel.start_counting()
        witness = ElapsedWitness(orvel, started)
        rival = Rival(above=False)
        try:
            stays_above_a_window_that_raises_itself(orvel, rival, "without a window manager")
            time.sleep(max(0.0, started + 3.2 - time.monotonic()))
            witness.check_now(" without a window manager")
        finally:
            rival.close()


def killed_window_manager(binary):
    """The window manager is killed and none follows: its stacking list and the name of its check
    window stay on the root. Stopped, Orvel has no tick at all: the X server's events alone keep it
    on top."""
    with Orvel(binary) as orvel:
        orvel.wait_for_frame()
        rival = Rival(above=False)
        try:
            kill_window_manager()
            check(stacking(), "the killed window manager took its stacking list with it; the test "
                  "proves nothing")
            check(eventually(lambda: orvel.frame_window() == orvel.window, timeout=5),
                  "Orvel's window stayed inside the killed window manager's frame")
            stays_above_a_window_that_raises_itself(orvel, rival,
                                                    "after the window manager was killed")
        finally:
            rival.close()
        orvel.assert_alive()


def stays_above_a_window_that_raises_itself(orvel, rival, when):
    """With nothing between the programs and the X server, the rival raises itself five times, and
    each time Orvel comes back above it."""
    top = orvel.frame_window()
    # Held still, Orvel cannot answer: the raise is seen to put the other window above.
    os.kill(orvel.pid, signal.SIGSTOP)
    try:
        rival.raise_again()
        covered = root_children_bottom_to_top()[-1] == rival.window
    finally:
        os.kill(orvel.pid, signal.SIGCONT)
    check(covered, "the other window never came above Orvel %s; the test proves nothing" % when)
    check(eventually(lambda: root_children_bottom_to_top()[-1] == top, timeout=3),
          "another window stayed above Orvel %s" % when)
    for attempt in range(1, TRIES + 1):
        # From a settled desktop, some time after Orvel came back on top: a raise at the same
        # moment is the business of rival_activated_and_raised.
        time.sleep(0.3)
        rival.raise_again()
        back = eventually(lambda: root_children_bottom_to_top()[-1] == top, timeout=3)
        check(back, "another window stayed above Orvel %s (try %d of %d); orvel said: %s" %
              (when, attempt, TRIES, orvel.stderr().strip() or "nothing"))


if __name__ == "__main__":
    run_case({"rival_activated": rival_activated,
              "rival_activated_and_raised": rival_activated_and_raised, "quiet_alone": quiet_alone,
              "no_window_manager": no_window_manager,
              "killed_window_manager": killed_window_manager})
