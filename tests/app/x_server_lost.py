"""The X server goes away under the open window: the program ends with status 1 and its one line,
whichever of its connections to the X server finds out first, Qt's or its own. Each round starts an
X server of its own (Xvfb picks a free display), opens the window on it and ends the server; the
rounds give both connections their chance to be first.

Usage: x_server_lost.py PROGRAM
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1]
ROUNDS = 6
SAID = "orvel: lost the connection to the X server, the program ends\n"


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        return server, ":" + display.readline().strip()


def round_trip(number):
    server, display = start_x_server()
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    with tempfile.TemporaryFile(mode="w+") as said:
        orvel = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=said)
        try:
            deadline = time.monotonic() + 15
            shown = ""
            while not shown and orvel.poll() is None and time.monotonic() < deadline:
                shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                        str(orvel.pid)], env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, text=True).stdout.strip()
                time.sleep(0.05)
            if not shown:
                return "round %d: the window never opened" % number
            # At once, before the program's own connection may be there, or once it is.
            time.sleep(0.5 * (number % 2))
            # As at the end of a session: the X server closes every connection and exits.
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=10)
            status = orvel.wait(timeout=10)
        finally:
            if orvel.poll() is None:
                orvel.kill()
                orvel.wait()
            if server.poll() is None:
                server.kill()
                server.wait()
        said.seek(0)
        text = said.read()
    if status != 1 or text != SAID:
        return "round %d: ended with %d and said %r" % (number, status, text)
    return None


def main():
    failures = [f for f in (round_trip(n) for n in range(1, ROUNDS + 1)) if f]
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
