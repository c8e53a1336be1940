"""A session bus that does not answer, or is not there at all, never holds the window back: the
window opens within two seconds and counts, and standard error says at most one line about it. The
checks read the screen, not the accessibility bus, which a stopped session bus may take along."""

import os
import signal
import time
from contextlib import contextmanager

from orvel_desktop import Orvel, check, eventually, run, run_case

# What a user who opens a timer to start counting at once still takes for at once.
OPENS_WITHIN_S = 2.0
# As a user starts it: Qt's bridge then asks the screen reader service whether a screen reader
# wants it, which it otherwise takes for granted.
AS_A_USER = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None}


def owner_pid(name):
    """The process that owns a name on the session bus, asked while it still answers."""
    reply = run("dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                "string:" + name)
    return int(reply.split()[-1])


@contextmanager
def stopped(pid):
    os.kill(pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(pid, signal.SIGCONT)


def check_counting(orvel, when):
    """The big digits change twice within a few seconds: the count goes on."""
    seen = [orvel.picture("Tempo")]

    def changed_twice():
        now = orvel.picture("Tempo")
        if now != seen[-1]:
            seen.append(now)
        return len(seen) >= 3

    check(eventually(changed_twice, timeout=4, interval=0.1),
          "the big digits stood still %s" % when)


def check_said_at_most_one_line(orvel):
    lines = [line for line in orvel.stderr().splitlines() if line.strip()]
    check(len(lines) <= 1, "standard error said %d lines: %s" % (len(lines), " / ".join(lines)))


def opens_at_once_and_counts(binary, extra_env=None):
    began = time.monotonic()
    orvel = Orvel(binary, extra_env={**AS_A_USER, **(extra_env or {})})
    took = time.monotonic() - began
    try:
        check(took < OPENS_WITHIN_S, "the window opened only %.1f s after the program started; "
              "standard error: %s" % (took, orvel.stderr().strip() or "(nothing)"))
        orvel.click("StartStop")
        check_counting(orvel, "after START")
        check_said_at_most_one_line(orvel)
    except Exception:
        orvel.stop()
        raise
    return orvel


def stopped_while_starting(binary, name):
    """The owner of the name on the session bus is stopped as the program starts, and goes on
    once its window counts; the window then counts on, and nothing more is said."""
    with stopped(owner_pid(name)):
        orvel = opens_at_once_and_counts(binary)
    with orvel:
        time.sleep(1)
        check_counting(orvel, "once the session bus answered again")
        check_said_at_most_one_line(orvel)


def stopped_session_bus(binary):
    stopped_while_starting(binary, "org.freedesktop.DBus")


def stopped_screen_reader_service(binary):
    stopped_while_starting(binary, "org.a11y.Bus")


def never_existed(binary):
    nowhere = "unix:path=%s" % os.path.join(os.environ["ORVEL_TEST_TMP"], "nobody-listens-here")
    with opens_at_once_and_counts(binary, {"DBUS_SESSION_BUS_ADDRESS": nowhere}):
        pass


if __name__ == "__main__":
    run_case({"stopped_session_bus": stopped_session_bus,
              "stopped_screen_reader_service": stopped_screen_reader_service,
              "never_existed": never_existed})
