"""Whatever is typed, pasted or written into the duration field, the field ends up holding a
duration the timer accepts, "0" for anything else, and the window goes on working."""

import subprocess
import time

import pyatspi

from orvel_desktop import Orvel, check, eventually, run_case

# How the text gets in, the text, and what the field holds afterwards. Typed text is checked at
# every key, and a key typed after a replacement lands behind the "0": "-5" ends as "05". Text
# written through the accessibility bus is checked as typing is.
CASES = [
    ("type", "a number past 99", "100", "0"),
    ("type", "a negative number", "-5", "05"),
    ("type", "letters", "abc", "0"),
    ("type", "Arabic-Indic digits", "\u0664\u0662", "0"),
    ("type", "full-width digits", "\uff12\uff15", "0"),
    ("type", "right-to-left text", "\u05e9\u05dc\u05d5\u05dd", "0"),
    ("type", "a number with a right-to-left mark", "25\u200f", "0"),
    ("paste", "10,000 nines", "9" * 10000, "0"),
    ("paste", "10,000 letters, digits and signs", ("7a.-" * 2500), "0"),
    ("paste", "10,000 zeros, which are worth 0", "0" * 10000, "0" * 10000),
    ("paste", "control characters", "\x01\x02\x1b\x7f5", "0"),
    ("paste", "a number split by a tab", "2\t5", "0"),
    ("paste", "a number split by a line break", "2\n5", "0"),
    ("paste", "a number split by a NUL", "2\x005", "0"),
    ("paste", "Arabic with a right-to-left override",
     "\u202e\u0662\u0665 \u062f\u0642\u064a\u0642\u0629", "0"),
    ("paste", "emoji and combining marks", "2\ufe0f\u20e35\U0001f600", "0"),
    ("paste", "spaces around a number", " 25 ", "0"),
    ("paste", "a number that fits", "99", "99"),
    ("write", "a number past 99", "777", "0"),
]


def paste(orvel, text):
    """Puts the text on the clipboard, owned by a helper that serves it until stopped, and pastes
    it with ctrl+v."""
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING",
                              "-i"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        owner.stdin.write(text.encode("utf-8"))
        owner.stdin.close()
        # The helper owns the selection once it has read its input.
        time.sleep(0.2)
        orvel.key("ctrl+v")
        time.sleep(0.2)
    finally:
        owner.terminate()
        owner.wait(timeout=5)


def write(orvel, text):
    """Writes the text in place of the field's, through the accessibility bus, as a screen reader
    or a dictation program does."""
    field = orvel.accessible(pyatspi.ROLE_TEXT, name="Durata in minuti")
    field.queryEditableText().setTextContents(text)


HOW = {"type": (Orvel.type, "typed"), "paste": (paste, "pasted"), "write": (write, "written")}


def shorten(text):
    return repr(text) if len(text) <= 20 else "%r... (%d characters)" % (text[:12], len(text))


def typed_and_pasted(binary):
    with Orvel(binary) as orvel:
        orvel.click("Piu")
        orvel.click("Durata")
        for how, what, text, kept in CASES:
            # From a duration the field takes as typed, so that a field that ignores the keys
            # cannot pass for one that replaces bad input.
            orvel.key("ctrl+a")
            orvel.type("42")
            check(eventually(lambda: orvel.durata_text() == "42", timeout=3),
                  "the duration field showed %s after 42 was typed into it" %
                  shorten(orvel.durata_text()))
            orvel.key("ctrl+a")
            put, done = HOW[how]
            put(orvel, text)
            settled = eventually(lambda: orvel.durata_text() == kept, timeout=3)
            orvel.assert_alive()
            check(settled, "after %s (%s) was %s into the duration field it showed %s instead of "
                  "%s" % (what, shorten(text), done, shorten(orvel.durata_text()),
                          shorten(kept)))

        # Still a working timer, counting against the last duration it took.
        orvel.key("ctrl+a")
        orvel.type("0")
        check(eventually(lambda: orvel.durata_text() == "0", timeout=3),
              "the duration field did not take 0 after all that")
        orvel.start_counting()
        countdown = orvel.read_countdown()
        check(countdown == "+00:01", "with the duration at 0, the countdown line showed %r one "
              "second into the count" % countdown)
        orvel.assert_alive()


if __name__ == "__main__":
    run_case({"typed_and_pasted": typed_and_pasted})
