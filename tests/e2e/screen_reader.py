"""What a blind user hears from Orca, Debian's screen reader, while using the timer with the
keyboard alone: the window named as it comes to the front and by the title command, each new
caption of the focused button once, the expanded view's sentence in flat review, the duration
field's value once and the "0" it puts back after BackSpace, the time up once per alert and the
time on demand. One Orca runs for all of it."""

import re
import subprocess

import pyatspi

from orvel_desktop import Orvel, check, eventually, mm_ss_seconds, run, run_case
from speech_capture import ScreenReader, heard

# "00:05, -24:55": the elapsed time and the time left, as where am I reads them.
TIME = re.compile(r"(\d\d:\d\d), ([-+ ]\d\d:\d\d)")


# Another program's window, such as the one a user works in beside the timer: one that Orca
# follows, made with the toolkit and the Python bindings that Orca itself is built on.
OTHER_PROGRAM = """\
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="Altro programma")
window.add(Gtk.Button(label="Altro"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""


class OtherProgram:
    """That window, open beside the timer's until closed."""

    def __init__(self, orvel):
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", OTHER_PROGRAM],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = eventually(lambda: run("xdotool", "search", "--onlyvisible", "--pid",
                                       str(self.process.pid), check_status=False).split(),
                           timeout=15)
        check(found, "the other program's window never appeared")
        self.window = found[0]
        # Out from under the timer, which stays above it.
        x, y, width, _ = orvel.client_geometry()
        run("xdotool", "windowmove", "--sync", self.window, str(x + width + 60), str(y))
        desktop = pyatspi.Registry.getDesktop(0)
        check(eventually(lambda: any(app is not None and app.get_process_id() == self.process.pid
                                     for app in desktop), timeout=15),
              "the other program never reached the accessibility bus")

    def click(self):
        """A click on its button, which gives it the focus where it did not take it as it
        showed."""
        run("xdotool", "mousemove", "--window", self.window, "20", "10", "click", "1")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=5)


def names_button(utterance, name):
    """Whether the utterance presents the button of that name: "STOP push button." (Orca 43) or
    "STOP button." (Orca 48), with or without what follows."""
    return re.match(r"%s (push )?button\b" % re.escape(name), utterance) is not None


def press(orvel, key):
    orvel.key(key)


def tab_to(reader, orvel, name, key="Tab"):
    """Moves the focus with key until Orca presents the button of that name."""
    for _ in range(10):
        mark = reader.mark()
        press(orvel, key)
        said = reader.wait_for(mark, lambda u: " button" in u or " text" in u,
                               "which control %s moved the focus to" % key)
        if names_button(said, name):
            return
    check(False, "%s never reached the button %s" % (key, name))


def caption_heard_once(reader, orvel, name):
    """Space on the focused button, and its new caption is heard once."""
    mark = reader.mark()
    press(orvel, "space")
    reader.wait_for(mark, lambda u: names_button(u, name),
                    "the new caption %s after Space" % name)
    return mark


def check_heard_once(reader, mark, wanted, what):
    said = reader.said_since(mark)
    times = len([u for u in said if wanted(u)])
    check(times == 1, "Orca said %s %d times: %s" % (what, times, heard(said)))


def presented(reader, mark, begins, what):
    """What Orca has said since mark until it has presented the control that took the focus: from
    the utterance for which begins(utterance) holds, up to the time that every such control is
    described by."""
    def ended(said):
        start = next((i for i, u in enumerate(said) if begins(u)), None)
        if start is None:
            return None
        return next((i for i in range(start, len(said)) if TIME.search(said[i])), None)

    reader.wait_for(mark, lambda _: ended(reader.said_since(mark)) is not None, what)
    said = reader.said_since(mark)
    return said[:ended(said) + 1]


def enter_duration_field(reader, mark):
    """The duration field has taken the focus: Orca names it and reads its value once, whole."""
    said = presented(reader, mark, lambda u: u.startswith("Durata in minuti"),
                     "the duration field with its value")
    values = [u for u in said if re.search(r"\d", u) and not TIME.search(u)]
    check(len(values) == 1 and re.fullmatch(r"25 selected\.?", values[0]),
          "entering the duration field, Orca said: %s" % heard(said))


def where_am_i(reader, orvel):
    """KP_Enter, and the time it reads, held to the display before and after the key. Orca 48
    keeps what it has generated for an object for up to two seconds, so a reading that lags is
    asked for again, at the next few seconds, before it counts as wrong."""
    for _ in range(5):
        before = mm_ss_seconds(orvel.read_elapsed())
        mark = reader.mark()
        press(orvel, "KP_Enter")
        said = reader.wait_for(mark, lambda u: TIME.search(u) is not None,
                               "the time when asked with KP_Enter")
        after = mm_ss_seconds(orvel.read_elapsed())
        elapsed, left = TIME.search(said).groups()
        seconds = mm_ss_seconds(elapsed)
        # A key pressed just as a second turns may be answered before the reader takes it in.
        if before - 1 <= seconds <= after and left == ("+%s" % elapsed if seconds else " 00:00"):
            return mark, seconds
        eventually(lambda: mm_ss_seconds(orvel.read_elapsed()) > after, timeout=5)
    check(False, "where am I read %s while the display went from %s to %s seconds" %
          (said, before, after))


def heard_by_orca(binary):
    with ScreenReader() as reader, Orvel(binary) as orvel:
        orvel.wait_for_frame()
        # The window comes to the front with a click from another program's window, and says its
        # name.
        mark = reader.mark()
        other = OtherProgram(orvel)
        try:
            other.click()
            reader.wait_for(mark, lambda u: names_button(u, "Altro"),
                            "the other program's button as it took the focus")
            mark = reader.mark()
            orvel.click("Tempo")
            reader.wait_for(mark, lambda u: u.startswith("ZEVA Orvel"),
                            "the window's name when it was clicked from another program's window")
        finally:
            other.close()

        mark = reader.mark()
        press(orvel, "Insert+KP_Enter")
        reader.wait_for(mark, lambda u: u == "ZEVA Orvel", "the title for Insert+KP_Enter")

        # START turns into STOP and back, each heard once.
        tab_to(reader, orvel, "START")
        mark = caption_heard_once(reader, orvel, "STOP")
        caption_heard_once(reader, orvel, "START")
        check_heard_once(reader, mark, lambda u: names_button(u, "STOP"), "STOP")

        tab_to(reader, orvel, "Mostra la durata", "shift+Tab")
        mark = caption_heard_once(reader, orvel, "Nascondi la durata")
        check_heard_once(reader, mark, lambda u: names_button(u, "Nascondi la durata"),
                         "the expanded view's button")

        # Flat review finds the sentence that the expanded view has just shown.
        mark = reader.mark()
        press(orvel, "KP_Subtract")
        reader.wait_for(mark, lambda u: u == "Entering flat review.", "that flat review began")
        mark = reader.mark()
        press(orvel, "KP_Prior")
        reader.wait_for(mark, lambda u: "Avvisa raggiunti i" in u and "minuti" in u,
                        "the expanded view's sentence on the next line of flat review")
        mark = reader.mark()
        press(orvel, "KP_Subtract")
        reader.wait_for(mark, lambda u: u == "Leaving flat review.", "that flat review ended")

        # The duration field's value, read once and whole as the field takes the focus, and
        # nothing of its selection as the focus leaves it.
        mark = reader.mark()
        for _ in range(2):
            press(orvel, "shift+Tab")
        enter_duration_field(reader, mark)
        mark = reader.mark()
        press(orvel, "Tab")
        said = presented(reader, mark, lambda u: names_button(u, "RESET"),
                         "the button after the duration field")
        check(not any("select" in u for u in said),
              "leaving the duration field, Orca said: %s" % heard(said))
        mark = reader.mark()
        press(orvel, "shift+Tab")
        enter_duration_field(reader, mark)

        # BackSpace deletes the duration, and the "0" that the field puts back is heard: with it,
        # the time is up at the first counted second.
        mark = reader.mark()
        press(orvel, "BackSpace")
        reader.wait_for(mark, lambda u: re.fullmatch(r"0\.?", u),
                        "the 0 that the duration field put back after BackSpace")
        check(orvel.durata_text() == "0", "the duration read %r after BackSpace" %
              orvel.durata_text())
        tab_to(reader, orvel, "START")
        alert = reader.mark()
        press(orvel, "space")
        reader.wait_for(alert, lambda u: "Tempo scaduto" in u,
                        "that the time was up at the first counted second")

        # The time when asked, as it stands, and nothing in between by itself.
        mark, first = where_am_i(reader, orvel)
        check(eventually(lambda: mm_ss_seconds(orvel.read_elapsed()) >= first + 2, timeout=5),
              "the display stayed at %s" % orvel.read_elapsed())
        times = [u for u in reader.said_since(mark) if TIME.search(u)]
        check(len(times) == 1, "Orca read the time unasked: %s" % heard(times))
        _, second = where_am_i(reader, orvel)
        check(second >= first + 2, "where am I read the same time twice: %d then %d seconds" %
              (first, second))
        check_heard_once(reader, alert, lambda u: "Tempo scaduto" in u,
                         "that the time was up while the frame flashed for %d seconds" % second)

        # Stopped, reset and started again: a new alert, heard once more.
        caption_heard_once(reader, orvel, "START")
        tab_to(reader, orvel, "RESET", "shift+Tab")
        press(orvel, "space")
        check(eventually(lambda: orvel.read_elapsed() == "00:00", timeout=5),
              "RESET left the display at %s" % orvel.read_elapsed())
        tab_to(reader, orvel, "START")
        again = reader.mark()
        press(orvel, "space")
        reader.wait_for(again, lambda u: "Tempo scaduto" in u, "that the time was up again")

        # Nothing that the reader asked for reached the user's standard error, beside the
        # program's own notices ("orvel: no sound server", here) and what Qt 6.8 says once for any
        # program: which kinds of event Orca 48 listens for that Qt never sends.
        lines = [line for line in orvel.stderr().splitlines()
                 if not line.startswith("orvel: ")
                 and "Subscription string not handled" not in line]
        check(not lines, "standard error held %d lines: %s" % (len(lines), " | ".join(lines[:3])))


if __name__ == "__main__":
    run_case({"heard_by_orca": heard_by_orca})
