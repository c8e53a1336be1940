"""The alert once the duration is reached: the frame flashing white and red on alternate counted
seconds, and a tone on each turn to red, heard on the sound server's null sink."""

import os
import signal
import time

import pyatspi

from orvel_desktop import (NEUTRAL_GREY, RED, WHITE, ElapsedWitness, Orvel, Recorder, check,
                           colour_name, eventually, find_tones, loudest, run, run_case)

BEEP_HZ = 800
BEEP_S = 0.2
WATCH_S = 6.3


def set_duration_to_zero(orvel):
    orvel.click("Piu")
    orvel.click("Durata")
    orvel.key("ctrl+a")
    orvel.type("0")
    check(eventually(lambda: orvel.durata_text() == "0", timeout=3),
          "the duration field showed %r after 0 was typed into it" % orvel.durata_text())


def switch_beep_off(orvel):
    orvel.click("Avvisa")
    box = orvel.accessible(pyatspi.ROLE_CHECK_BOX, name="Beep a tempo scaduto")
    check(eventually(lambda: not box.getState().contains(pyatspi.STATE_CHECKED), timeout=3),
          "the beep check box stayed ticked when clicked")


def watch_frame(orvel, seconds):
    """Screenshots of the frame for that long: (moment, frame colour, digit colour) each."""
    seen = []
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        frame, digits = orvel.frame_and_digits()
        seen.append((time.monotonic(), frame, digits))
    return seen


def runs_of(seen):
    """Consecutive screenshots with the same frame colour: [frame, digits, first, last]."""
    runs = []
    for moment, frame, digits in seen:
        if runs and runs[-1][0] == frame:
            runs[-1][3] = moment
        else:
            runs.append([frame, digits, moment, moment])
    return runs


def phases(seen):
    """The runs of screenshots of one frame colour, and the moments the colour changed, each
    taken halfway between the last screenshot of one colour and the first of the next."""
    runs = runs_of(seen)
    changes = [(earlier[3] + later[2]) / 2 for earlier, later in zip(runs, runs[1:])]
    described = ", ".join("%s at %.1f s" % (colour_name(run[0]), run[2] - seen[0][0])
                          for run in runs)
    return runs, changes, described


def from_first_counted_second(runs, changes):
    """The runs and changes without the grey before the first counted second, which may come at
    once after START, before the first screenshot."""
    if runs and runs[0][0] == NEUTRAL_GREY:
        return runs[1:], changes[1:]
    return runs, changes


def whole_phases(runs, changes):
    """(colour, length) of each phase that the watching did not cut: all but the first and the
    last."""
    return [(runs[index][0], changes[index] - changes[index - 1])
            for index in range(1, len(runs) - 1)]


def check_a_second_each(runs, changes, described, when=""):
    """Each phase that the watching did not cut lasts a second."""
    for colour, length in whole_phases(runs, changes):
        check(0.6 <= length <= 1.4, "the frame stayed %s for %.1f s%s instead of a second "
              "(seen: %s)" % (colour_name(colour), length, when, described))


def check_flashing(seen):
    """The frame turns white on the first counted second, then red and white on every second
    after, with the digits in the other colour. Returns the red phases."""
    runs, changes, described = phases(seen)
    print("frame: %s" % described)
    runs, changes = from_first_counted_second(runs, changes)
    check(runs and runs[0][0] == WHITE,
          "the frame turned %s on the first counted second instead of white (seen: %s)" %
          (colour_name(runs[0][0]) if runs else "nothing", described))
    check(len(runs) >= 4, "the frame did not flash white and red once a second: %s" % described)
    for index, (frame, digits, first, last) in enumerate(runs):
        expected = WHITE if index % 2 == 0 else RED
        check(frame == expected, "the frame turned %s where it should have turned %s (seen: %s)" %
              (colour_name(frame), colour_name(expected), described))
        expected_digits = RED if frame == WHITE else WHITE
        check(digits == expected_digits, "the digits were %s on the %s frame instead of %s" %
              (colour_name(digits), colour_name(frame), colour_name(expected_digits)))
    check_a_second_each(runs, changes, described)
    return [run for run in runs if run[0] == RED]


def check_still_flashing(seen, when):
    """Somewhere in the alert: white and red in turn, a second each."""
    runs, changes, described = phases(seen)
    print("frame%s: %s" % (when, described))
    check(all(run[0] in (WHITE, RED) for run in runs),
          "the frame showed other colours than white and red%s: %s" % (when, described))
    check(len(runs) >= 5, "the frame stopped flashing%s: %s" % (when, described))
    check_a_second_each(runs, changes, described, when)


def check_even_phases(seen):
    """Red lasts as long as white, so that a turn to red held back behind the tone shows."""
    runs, changes, described = phases(seen)
    lengths = {WHITE: [], RED: []}
    for colour, length in whole_phases(*from_first_counted_second(runs, changes)):
        lengths[colour].append(length)
    check(lengths[WHITE] and lengths[RED], "too few whole phases to compare: %s" % described)
    white = sum(lengths[WHITE]) / len(lengths[WHITE])
    red = sum(lengths[RED]) / len(lengths[RED])
    print("white for %.2f s, red for %.2f s" % (white, red))
    check(abs(white - red) < 0.25,
          "the frame stayed white for %.2f s and red for %.2f s of each two seconds instead of a "
          "second each (seen: %s)" % (white, red, described))


def watch_alert(orvel):
    """Starts the count with the sink recording and watches the frame flash: returns what the
    frame showed, what the sink heard, and the moments the frame turned red."""
    recorder = Recorder(os.path.join(os.environ["ORVEL_TEST_TMP"], "alert.raw"))
    orvel.click("StartStop")
    seen = watch_frame(orvel, WATCH_S)
    samples = recorder.stop()
    return seen, samples, check_flashing(seen)


def flashes_and_beeps(binary):
    with Orvel(binary) as orvel:
        set_duration_to_zero(orvel)
        seen, samples, reds = watch_alert(orvel)

        tones = find_tones(samples)
        heard = ", ".join("%.0f Hz for %.0f ms at %.2f s" % (f, n * 1000, t) for t, n, f in tones)
        print("heard: %s" % heard)
        check(tones, "no tone was heard while the frame turned red %d times" % len(reds))
        check(len(tones) in (len(reds), len(reds) + 1) and len(tones) >= 2,
              "%d tones were heard while the frame turned red %d times: %s" %
              (len(tones), len(reds), heard))
        for start, length, frequency in tones:
            check(abs(frequency - BEEP_HZ) <= 10, "a tone of %.0f Hz was heard instead of %d Hz" %
                  (frequency, BEEP_HZ))
            check(abs(length - BEEP_S) <= 0.01, "a tone of %.0f ms was heard instead of %.0f ms" %
                  (length * 1000, BEEP_S * 1000))
        for earlier, later in zip(tones, tones[1:]):
            gap = later[0] - earlier[0]
            check(1.75 <= gap <= 2.25,
                  "tones came %.2f s apart instead of every other second: %s" % (gap, heard))
        check_even_phases(seen)
        orvel.assert_alive()


def silent_without_beep(binary):
    with Orvel(binary) as orvel:
        set_duration_to_zero(orvel)
        switch_beep_off(orvel)
        seen, samples, reds = watch_alert(orvel)
        check(reds, "the frame never turned red")
        check_even_phases(seen)
        tones = find_tones(samples)
        check(not tones, "with the beep switched off, %d tones were heard (%.0f Hz)" %
              (len(tones), tones[0][2] if tones else 0))
        check(loudest(samples) < 100, "with the beep switched off, the sink was not silent")


def without_sound_server(binary):
    with Orvel(binary) as orvel:
        set_duration_to_zero(orvel)
        witness = ElapsedWitness(orvel, orvel.start_counting(), duration_minutes=0)
        seen = watch_frame(orvel, 4.3)
        reds = check_flashing(seen)
        check(len(reds) >= 2, "the frame turned red only %d times" % len(reds))
        witness.check_now(" without a sound server")

        # The window still answers.
        orvel.click("StartStop")
        check(eventually(lambda: orvel.button_name("StartStop") == "START", timeout=3),
              "the STOP button did not answer a click without a sound server")
        orvel.click("Reset")
        check(eventually(lambda: orvel.read_elapsed() == "00:00", timeout=3),
              "RESET did not bring the display back to 00:00 without a sound server (it showed "
              "%s)" % orvel.read_elapsed())

        complaints = [line for line in orvel.stderr().splitlines() if "sound server" in line]
        check(len(complaints) == 1,
              "standard error said %d times that there is no sound server: %s" %
              (len(complaints), complaints))
        check(complaints[0].startswith("orvel: no sound server"),
              "standard error said: %s" % complaints[0])


def sound_server_pid():
    with open(os.path.join(os.environ["XDG_RUNTIME_DIR"], "pulse", "pid")) as f:
        return int(f.read().split()[0])


def connected_to_sound_server(orvel):
    return ('application.process.id = "%d"' % orvel.pid) in run("pactl", "list", "clients")


def start_alert_and_wait_for_the_server(orvel):
    """Starts an alert and waits until orvel has connected to the sound server for its tone;
    returns the moment the first second was counted."""
    set_duration_to_zero(orvel)
    started = orvel.start_counting()
    check(eventually(lambda: connected_to_sound_server(orvel), timeout=5),
          "orvel never connected to the sound server during the alert; the test proves nothing")
    return started


def hung_sound_server(binary):
    with Orvel(binary) as orvel:
        witness = ElapsedWitness(orvel, start_alert_and_wait_for_the_server(orvel),
                                 duration_minutes=0)
        server = sound_server_pid()
        os.kill(server, signal.SIGSTOP)
        try:
            seen = watch_frame(orvel, 6)
            witness.check_now(" while the sound server was stopped")
        finally:
            os.kill(server, signal.SIGCONT)
        check_still_flashing(seen, " while the sound server was stopped")

        recorder = Recorder(os.path.join(os.environ["ORVEL_TEST_TMP"], "after.raw"))
        time.sleep(4.5)
        # A tone sent just before the stop may sound at once when the server goes on.
        tones = [tone for tone in find_tones(recorder.stop()) if tone[0] > 0.5]
        check(tones, "no tone was heard in the 4 seconds after the sound server went on")

        dropped = [line for line in orvel.stderr().splitlines() if "dropped" in line]
        check(len(dropped) == 1, "standard error said %d times that tones were dropped: %s" %
              (len(dropped), dropped))
        check(dropped[0].startswith("orvel: the sound server did not start the alert's tone"),
              "standard error said: %s" % dropped[0])


def sink_state():
    """What plays on the null sink, and its state."""
    inputs = run("pactl", "list", "short", "sink-inputs").strip()
    for line in run("pactl", "list", "short", "sinks").splitlines():
        fields = line.split("\t")
        if len(fields) >= 5 and fields[1] == os.environ["ORVEL_TEST_SINK"]:
            return inputs, fields[4]
    return inputs, "missing"


def sound_server_left_idle(binary):
    with Orvel(binary) as orvel:
        start_alert_and_wait_for_the_server(orvel)
        # At least one tone, which comes on the second counted second.
        time.sleep(2.5)
        orvel.click("StartStop")
        stopped = time.monotonic()
        check(eventually(lambda: orvel.button_name("StartStop") == "START", timeout=3),
              "the STOP button did not answer a click during the alert")

        def idle():
            inputs, state = sink_state()
            return not inputs and state in ("IDLE", "SUSPENDED") and \
                not connected_to_sound_server(orvel)

        left = eventually(idle, timeout=stopped + 5 - time.monotonic(), interval=0.1)
        inputs, state = sink_state()
        connected = "still" if connected_to_sound_server(orvel) else "no longer"
        check(left, "5 s after STOP the sink was %s with sink inputs [%s], and orvel was %s "
              "connected to the sound server" % (state, inputs, connected))


if __name__ == "__main__":
    run_case({"flashes_and_beeps": flashes_and_beeps, "silent_without_beep": silent_without_beep,
              "without_sound_server": without_sound_server, "hung_sound_server": hung_sound_server,
              "sound_server_left_idle": sound_server_left_idle})
