"""What the user sees when the window opens, and what a screen reader reads there."""

import re
import time

import pyatspi

from orvel_desktop import (CONTROLS, LIGHT_CYAN, LIGHT_YELLOW, NEUTRAL_GREY, WINDOW_TITLE, Orvel,
                           check, colour_name, eventually, role_name, run_case, showing)

COMPACT = (151, 137)
EXPANDED = (151, 193)


def size_hints(orvel):
    text = orvel.property("WM_NORMAL_HINTS")

    def size(kind):
        match = re.search(r"program specified %s size: (\d+) by (\d+)" % kind, text)
        return (int(match.group(1)), int(match.group(2))) if match else None

    return size("minimum"), size("maximum")


def check_outer_size(orvel, expected, when):
    seen = eventually(lambda: orvel.outer_size() == expected and expected, timeout=3)
    width, height = orvel.outer_size()
    check(seen, "the window measured %d x %d pixels frame included %s instead of %d x %d" %
          (width, height, when, *expected))
    minimum, maximum = size_hints(orvel)
    client = orvel.client_geometry()[2:]
    check(minimum == maximum == client,
          "the window could be resized %s: smallest %s, largest %s, shown %s" %
          (when, minimum, maximum, client))


def first_look(binary):
    with Orvel(binary) as orvel:
        orvel.wait_for_frame()
        title = orvel.property("_NET_WM_NAME")
        check('"%s"' % WINDOW_TITLE in title, "the title bar read %s" % title.split("=")[-1])
        state = orvel.property("_NET_WM_STATE")
        check("_NET_WM_STATE_ABOVE" in state,
              "the window was not marked always on top: %s" % state.strip())
        check_outer_size(orvel, COMPACT, "at the start")
        icons = re.findall(r"Icon \((\d+) x (\d+)\)", orvel.property("_NET_WM_ICON"))
        sizes = sorted(int(width) for width, height in icons if width == height)
        check(sizes == [16, 24, 32, 48],
              "the window manager was offered icons of %s pixels instead of 16, 24, 32 and 48" %
              sizes)

        frame = orvel.colour_at(4, 27)
        check(frame == NEUTRAL_GREY,
              "the frame behind the digits was %s at the start instead of neutral grey" %
              colour_name(frame))
        band = orvel.colour_at(4, 66)
        check(band == LIGHT_CYAN,
              "the band behind the countdown was %s instead of light cyan" % colour_name(band))

        elapsed = orvel.read_elapsed()
        check(elapsed == "00:00", "a screen reader read %r on the big display at the start" %
              elapsed)
        countdown = orvel.read_countdown()
        check(countdown == "-25:00",
              "a screen reader read %r on the countdown line at the start" % countdown)

        orvel.click("Piu")
        check_outer_size(orvel, EXPANDED, "after the view was expanded")
        orvel.click("Piu")
        check_outer_size(orvel, COMPACT, "after the view was folded again")

        orvel.start_counting()
        frame = eventually(lambda: orvel.colour_at(4, 27) == LIGHT_YELLOW and LIGHT_YELLOW,
                           timeout=2) or orvel.colour_at(4, 27)
        check(frame == LIGHT_YELLOW, "the frame was %s while counting towards 25 minutes instead "
              "of light yellow" % colour_name(frame))


# What a screen reader must find on the window, and nothing else that shows: role, name,
# description, text (None where the object holds no text of its own), in the expanded view. The
# compact view shows all but the duration row and the beep switch. The two shapes are decoration and
# stay unnamed fillers.
# The controls that take the focus are described by the time as it stands.
TIME = "00:00, -25:00"
VISIBLE = [
    ("Cornice", pyatspi.ROLE_FILLER, "", "", None),
    ("Shape1", pyatspi.ROLE_FILLER, "", "", None),
    ("Tempo", pyatspi.ROLE_LABEL, "00:00", "Tempo trascorso", None),
    ("CountDown", pyatspi.ROLE_LABEL, "-25:00", "Tempo mancante", None),
    ("AddMin", pyatspi.ROLE_PUSH_BUTTON, "Un minuto in più", TIME, None),
    ("DecMin", pyatspi.ROLE_PUSH_BUTTON, "Un minuto in meno", TIME, None),
    ("Reset", pyatspi.ROLE_PUSH_BUTTON, "RESET", TIME, None),
    ("Piu", pyatspi.ROLE_PUSH_BUTTON, "Mostra la durata", TIME, None),
    ("StartStop", pyatspi.ROLE_PUSH_BUTTON, "START", TIME, None),
    ("Label1", pyatspi.ROLE_LABEL, "Avvisa raggiunti i", "", None),
    ("Durata", pyatspi.ROLE_TEXT, "Durata in minuti", TIME, "25"),
    ("Label2", pyatspi.ROLE_LABEL, "minuti", "", None),
    ("Avvisa", pyatspi.ROLE_CHECK_BOX, "Beep a tempo scaduto", TIME, None),
]
EXPANDED_ONLY = {"Label1", "Durata", "Label2", "Avvisa"}


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def describe(accessible):
    return "%s %r" % (role_name(accessible.getRole()), accessible.name or accessible.description)


def check_shown(orvel, objects, expected, when):
    """Each of the expected objects shows, where its control lies, and nothing else shows."""
    shown = [o for o in objects if showing(o) and o.name != WINDOW_TITLE]
    for name, role, label, description, text in expected:
        matches = [o for o in shown if o.getRole() == role and o.name == label and
                   o.description == description]
        check(matches, "a screen reader found no %s %r (%s) %s among: %s" %
              (role_name(role), label or description, name, when,
               ", ".join(describe(o) for o in shown)))
        found = matches[0]
        if name in CONTROLS:
            left, top, width, height = CONTROLS[name]
            x, y, w, h = orvel.place(found)
            check(left <= x and top <= y and x + w <= left + width and y + h <= top + height,
                  "a screen reader placed %s at %s, outside the control at %s" %
                  (describe(found), (x, y, w, h), CONTROLS[name]))
        check(text_of(found) == text, "a screen reader read the text %r in %s instead of %r" %
              (text_of(found), describe(found), text))
        shown.remove(found)
    check(not shown, "a screen reader found controls the user never sees %s: %s" %
          (when, ", ".join("%s with %r" % (describe(o), text_of(o)) for o in shown)))


def accessible_texts(binary):
    with Orvel(binary) as orvel:
        app = orvel.accessible_app()
        check(app.name == "Orvel", "a screen reader called the application %r" % app.name)
        objects = orvel.accessible_objects()
        windows = [o for o in objects if o.name == WINDOW_TITLE]
        check(len(windows) == 1, "a screen reader found %d windows called %r" %
              (len(windows), WINDOW_TITLE))

        compact = [row for row in VISIBLE if row[0] not in EXPANDED_ONLY]
        check_shown(orvel, objects, compact, "in the compact view")

        # The state the timer keeps to itself has no control at all; the duration row and the beep
        # switch wait, out of sight, for the expanded view, and the notification for the time up.
        hidden = [o for o in objects if not showing(o)]
        waiting = [row for row in VISIBLE if row[0] in EXPANDED_ONLY]
        waiting.append(("time up", pyatspi.ROLE_NOTIFICATION, "Tempo scaduto", "", None))
        for name, role, label, description, text in waiting:
            matches = [o for o in hidden if o.getRole() == role and o.name == label]
            check(matches, "a screen reader met %s (%s) showing in the compact view" %
                  (label, name))
            hidden.remove(matches[0])
        check(not hidden, "a screen reader could reach objects out of sight: %s" %
              ", ".join(describe(o) for o in hidden))

        # The names follow what the controls show.
        orvel.click("Piu")
        check(eventually(lambda: orvel.button_name("Piu") == "Nascondi la durata", timeout=3),
              "after the view was expanded a screen reader still read the button as %r" %
              orvel.button_name("Piu"))
        expanded = [("Piu", pyatspi.ROLE_PUSH_BUTTON, "Nascondi la durata", TIME, None)
                    if row[0] == "Piu" else row for row in VISIBLE]
        check_shown(orvel, orvel.accessible_objects(), expanded, "in the expanded view")
        avvisa = orvel.accessible(pyatspi.ROLE_CHECK_BOX, name="Beep a tempo scaduto")
        check(avvisa.getState().contains(pyatspi.STATE_CHECKED),
              "a screen reader read the beep as switched off at the start")
        started = orvel.start_counting()
        check(orvel.button_name("StartStop") == "STOP",
              "a screen reader read the running timer's button as %r" %
              orvel.button_name("StartStop"))
        time.sleep(max(0.0, started + 1.3 - time.monotonic()))
        check(orvel.read_elapsed() == "00:02",
              "a screen reader read %r on the big display two seconds into the count" %
              orvel.read_elapsed())
        check(orvel.read_countdown() == "-24:58",
              "a screen reader read %r on the countdown line two seconds into the count" %
              orvel.read_countdown())


if __name__ == "__main__":
    run_case({"first_look": first_look, "accessible_texts": accessible_texts})
