"""Starts that cannot go on, as a table of command lines: each ends at once with its status and one
line on standard error, before Qt could print its own or abort; and Qt's own options still open the
window. Runs on a desktop of with-desktop.sh, whose DISPLAY is a display that works.

Usage: starts.py PROGRAM
"""

import os
import subprocess
import sys
import time

PROGRAM = sys.argv[1]
DISPLAY = os.environ["DISPLAY"]
# An absolute socket path where no X server listens.
NO_X = "/nonexistent/orvel-test-socket:0"
UNKNOWN = "orvel: unknown argument \"%s\"; orvel --help tells what it takes\n"
NO_PLATFORM = "orvel: Qt has no platform \"nosuch\" to open the window on; it has "
CANNOT_WRITE = "orvel: cannot write the answer to standard output\n"

# name, arguments, environment (None unsets), standard output, status, standard error: the whole
# line, or with a trailing "..." how it begins.
CASES = [
    ("platform_without_plugin", ["-platform", "nosuch"], {}, None, 1, NO_PLATFORM + "..."),
    ("platform_variable_without_plugin", [], {"QT_QPA_PLATFORM": "nosuch"}, None, 1,
     NO_PLATFORM + "..."),
    ("display_unreachable", ["-display", NO_X], {}, None, 1,
     "orvel: cannot reach the X display %s\n" % NO_X),
    ("unknown_option", ["--bogus"], {}, None, 2, UNKNOWN % "--bogus"),
    ("mistyped_version", ["--versoin"], {}, None, 2, UNKNOWN % "--versoin"),
    ("stray_word_without_display", ["extra"], {"DISPLAY": None}, None, 2, UNKNOWN % "extra"),
    ("qt_option_without_value", ["-platform"], {}, None, 2,
     "orvel: -platform needs a value; orvel --help tells what it takes\n"),
    ("help_to_a_full_disk", ["--help"], {}, "/dev/full", 1, CANNOT_WRITE),
    ("version_to_a_full_disk", ["--version"], {}, "/dev/full", 1, CANNOT_WRITE),
]


def environment(changes):
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_case(name, arguments, changes, stdout_path, status, said):
    with open(stdout_path or os.devnull, "w") as out:
        try:
            result = subprocess.run([PROGRAM, *arguments], env=environment(changes), stdout=out,
                                    stderr=subprocess.PIPE, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            return "%s: %s went on for 10 s, with its window open" % (name, " ".join(arguments))
    if said.endswith("..."):
        said_right = result.stderr.startswith(said[:-3]) and result.stderr.count("\n") == 1
    else:
        said_right = result.stderr == said
    if result.returncode != status or not said_right:
        return "%s: %s ended with %d, not %d, and said %r" % (
            name, " ".join(arguments), result.returncode, status, result.stderr)
    return None


def opens_with_qts_options():
    """-display alone names the display, beside other options of Qt's."""
    orvel = subprocess.Popen([PROGRAM, "-display", DISPLAY, "-style", "Fusion", "-reverse"],
                             env=environment({"DISPLAY": None}), stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.monotonic() + 15
        found = ""
        while not found and orvel.poll() is None and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(orvel.pid)],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                   env=environment({"DISPLAY": DISPLAY})).stdout.strip()
            time.sleep(0.1)
        ended = orvel.poll()
    finally:
        orvel.terminate()
    said = orvel.communicate(timeout=10)[1]
    if not found:
        return "with Qt's options the window never opened (ended: %s); it said %r" % (ended, said)
    return None


def main():
    failures = [f for f in (run_case(*case) for case in CASES) if f]
    if failure := opens_with_qts_options():
        failures.append(failure)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
