"""Faults of the machine under a running count, where nothing may be lost or invented: the display
must always show the seconds that really passed, within one second."""

import glob
import os
import signal
import subprocess
import time

from orvel_desktop import ElapsedWitness, Orvel, check, run, run_case

# Debian's libfaketime, in the folder of the machine's architecture.
LIBFAKETIMES = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))


def stopped_process(binary):
    with Orvel(binary) as orvel:
        witness = ElapsedWitness(orvel, orvel.start_counting())
        time.sleep(1.5)
        witness.check_now(" before the process was stopped")
        os.kill(orvel.pid, signal.SIGSTOP)
        try:
            time.sleep(5)
        finally:
            os.kill(orvel.pid, signal.SIGCONT)
        # At once: the first tick after the stop shows the time that passed meanwhile.
        time.sleep(0.2)
        witness.check_now(" right after the process had been stopped for 5 seconds")
        time.sleep(1.0)
        witness.check_now(" a second after the process had been stopped")


def busy_cores(binary):
    with Orvel(binary) as orvel:
        witness = ElapsedWitness(orvel, orvel.start_counting())
        # Each hog ends by itself a little after the test would have ended it, so that a test
        # that is killed (a CTest timeout) leaves no core busy for the tests after it; timeout
        # passes the test's own SIGTERM on to the loop.
        hogs = [subprocess.Popen(["timeout", "40", "/bin/sh", "-c", "while :; do :; done"])
                for _ in range(len(os.sched_getaffinity(0)))]
        try:
            until = time.monotonic() + 30
            while time.monotonic() < until:
                time.sleep(5)
                witness.check_now(" while every core was busy")
        finally:
            for hog in hogs:
                hog.terminate()
                hog.wait()
        time.sleep(0.5)
        witness.check_now(" after every core had been busy for 30 seconds")


class FakeClock:
    """The wall clock that orvel sees, set through libfaketime and stepped during the run through
    a file that it reads on every call. The boot clock stays the real one, as it does when a clock
    is set for real."""

    def __init__(self, setting, tz="UTC"):
        check(LIBFAKETIMES, "libfaketime is not installed (Debian package libfaketime)")
        self.path = os.path.join(os.environ["ORVEL_TEST_TMP"], "faketime")
        self.set(setting)
        self.env = {
            "LD_PRELOAD": LIBFAKETIMES[0],
            "FAKETIME_TIMESTAMP_FILE": self.path,
            "FAKETIME_NO_CACHE": "1",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            "TZ": tz,
            # A sanitized build wants its runtime first; libfaketime only wraps the clock calls.
            "ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                                   "verify_asan_link_order=0"])),
        }

    def set(self, setting):
        """libfaketime's setting: "@2026-01-01 23:59:55" starts the clock there, "+3600" puts it an
        hour ahead of the real one."""
        with open(self.path, "w") as f:
            f.write("%s\n" % setting)

    def reads(self, format="%Y-%m-%d %H:%M:%S %Z"):
        """What a process started now reads, to tell that the clock is faked."""
        return run("date", "+" + format, env={**os.environ, **self.env}).strip()


def check_faked(orvel, clock, expected_prefix):
    with open("/proc/%d/maps" % orvel.pid) as f:
        check("libfaketime" in f.read(), "orvel ran on the real clock; the test proves nothing")
    now = clock.reads()
    check(now.startswith(expected_prefix),
          "the faked wall clock read %s instead of %s...; the test proves nothing" %
          (now, expected_prefix))


def check_ahead(clock, seconds):
    ahead = int(clock.reads("%s")) - int(time.time())
    check(abs(ahead - seconds) <= 1, "the faked wall clock was %d s ahead of the real one instead "
          "of %d s; the test proves nothing" % (ahead, seconds))


def watch(witness, seconds, when):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        time.sleep(1.0)
        witness.check_now(when)


def count_across(binary, clock, shown_first, what):
    """Starts counting five seconds before the clock turns over, and watches ten seconds."""
    launched = time.monotonic()
    with Orvel(binary, clock.env) as orvel:
        started = orvel.start_counting()
        check(started - launched < 4.5,
              "the count started only %.1f s after the window opened, too late to count %s; "
              "the test proves nothing" % (started - launched, what))
        witness = ElapsedWitness(orvel, started)
        check_faked(orvel, clock, shown_first)
        watch(witness, launched + 10 - time.monotonic(), " " + what)


def across_midnight(binary):
    count_across(binary, FakeClock("@2026-01-01 23:59:55"), "2026-01-01 23:59:5",
                 "across midnight")


def wall_clock_steps(binary):
    clock = FakeClock("+0")
    with Orvel(binary, clock.env) as orvel:
        witness = ElapsedWitness(orvel, orvel.start_counting())
        check_faked(orvel, clock, "")
        watch(witness, 1.5, "")
        clock.set("+3600")
        check_ahead(clock, 3600)
        watch(witness, 2.5, " after the wall clock was set an hour forward")
        clock.set("+0")
        check_ahead(clock, 0)
        watch(witness, 2.5, " after the wall clock was set an hour back")


def daylight_saving_change(binary):
    check_time_zone_changes()
    # Two in the morning becomes three: the local time of day jumps an hour forward.
    count_across(binary, FakeClock("@2026-03-29 01:59:55", tz="Europe/Rome"),
                 "2026-03-29 01:59:5", "across the change to summer time")


def check_time_zone_changes():
    """Without the time zone database, Europe/Rome would silently be UTC, without a change."""
    def local(epoch):
        return run("date", "-d", "@%d" % epoch, "+%H:%M:%S %Z",
                   env={**os.environ, "TZ": "Europe/Rome"}).strip()

    # 2026-03-29 01:00:00 UTC.
    before, after = local(1774745999), local(1774746000)
    check((before, after) == ("01:59:59 CET", "03:00:00 CEST"),
          "Europe/Rome went from %s to %s, not from winter to summer time; the test proves nothing"
          % (before, after))


if __name__ == "__main__":
    run_case({"stopped_process": stopped_process, "busy_cores": busy_cores,
              "across_midnight": across_midnight, "wall_clock_steps": wall_clock_steps,
              "daylight_saving_change": daylight_saving_change})
