"""The keyboard as a user meets it: a click on the digits focuses nothing hidden, typing there
changes nothing, "+" and "-" move the elapsed time, and Return and the keypad's Enter press the
button that Tab reached."""

import time

import pyatspi

from orvel_desktop import Orvel, check, eventually, run_case


def focused_button(orvel):
    for candidate in orvel.showing_buttons():
        if candidate.getState().contains(pyatspi.STATE_FOCUSED):
            return candidate.name
    return None


def keys(binary):
    with Orvel(binary) as orvel:
        orvel.wait_for_frame()
        orvel.click("Tempo")
        orvel.type("7")
        time.sleep(0.3)
        check(orvel.read_countdown() == "-25:00",
              "typing 7 after a click on the digits changed the countdown line to %r" %
              orvel.read_countdown())

        orvel.key("plus")
        check(eventually(lambda: orvel.read_elapsed() == "01:00", timeout=3),
              "+ left the digits at %r instead of 01:00" % orvel.read_elapsed())
        orvel.key("KP_Subtract")
        check(eventually(lambda: orvel.read_elapsed() == "00:00", timeout=3),
              "the keypad's - left the digits at %r instead of 00:00" % orvel.read_elapsed())

        # Tab round to START, and press it with Return, then with the keypad's Enter.
        for _ in range(8):
            if focused_button(orvel) == "START":
                break
            orvel.key("Tab")
            time.sleep(0.1)
        check(focused_button(orvel) == "START",
              "Tab never reached START; the focus was on %r" % focused_button(orvel))
        orvel.key("Return")
        check(eventually(lambda: orvel.button_name("StartStop") == "STOP", timeout=3),
              "Return on START did not start the count")
        orvel.key("KP_Enter")
        check(eventually(lambda: orvel.button_name("StartStop") == "START", timeout=3),
              "the keypad's Enter on STOP did not stop the count")

        orvel.click("Piu")
        check(orvel.durata_text() == "25", "the duration read %r after all that typing" %
              orvel.durata_text())


if __name__ == "__main__":
    run_case({"keys": keys})
