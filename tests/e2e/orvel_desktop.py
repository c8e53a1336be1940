"""Drives the real orvel program on a desktop started by with-desktop.sh, as a user does: clicks and
keys through xdotool, window properties through xprop and xwininfo, pixels from screenshots, and
the texts through the accessibility bus, as a screen reader reads them.

A check that fails raises UserSaw with what the user would have seen; run_case prints it and exits
with status 1.
"""

import array
import os
import re
import signal
import subprocess
import sys
import threading
import time

# Debian's python3-pyatspi, for /usr/bin/python3.
import pyatspi

TICK_S = 0.05
# The desktop that with-desktop.sh started.
WM = os.environ.get("ORVEL_TEST_WM", "openbox")

# The duration row's two labels grow to their right where their text needs it, so they have no
# fixed place to click or to find a screen reader's object in.
GROWING_LABELS = ("Label1", "Label2")


def read_layout():
    """The window's title and class, and each control's place in the client area in pixels (left,
    top, width, height), as orvel_print_layout reads them from the control table."""
    lines = subprocess.run([os.environ["ORVEL_PRINT_LAYOUT"]], stdout=subprocess.PIPE, text=True,
                           check=True).stdout.splitlines()
    title = next(line.split(" ", 1)[1] for line in lines if line.startswith("title "))
    window_class = next(line.split(" ", 1)[1] for line in lines if line.startswith("class "))
    controls = {}
    for line in lines:
        fields = line.split()
        if fields[0] == "control" and fields[1] not in GROWING_LABELS:
            controls[fields[1]] = tuple(int(value) for value in fields[2:])
    return title, window_class, controls


# Windows are found by their class (the class part of WM_CLASS, Qt's application name) and by their
# process, never by their title, which a window manager's frames may copy (mutter 48 draws them in
# a client of its own).
WINDOW_TITLE, WINDOW_CLASS, CONTROLS = read_layout()

# What a screen reader calls each button, in each of its states.
BUTTON_NAMES = {
    "AddMin": ("Un minuto in più",),
    "DecMin": ("Un minuto in meno",),
    "Reset": ("RESET",),
    "Piu": ("Mostra la durata", "Nascondi la durata"),
    "StartStop": ("START", "STOP"),
}

NEUTRAL_GREY = (214, 211, 206)
LIGHT_YELLOW = (255, 255, 205)
LIGHT_CYAN = (192, 255, 255)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
COLOUR_NAMES = {
    NEUTRAL_GREY: "neutral grey",
    LIGHT_YELLOW: "light yellow",
    LIGHT_CYAN: "light cyan",
    WHITE: "white",
    RED: "red",
    (0, 0, 0): "black",
}


def colour_name(rgb):
    return COLOUR_NAMES.get(rgb, "rgb%s" % (rgb,))


class UserSaw(Exception):
    """A check failed; the message says what the user would have seen."""


def check(condition, message):
    if not condition:
        raise UserSaw(message)


def run(*command, timeout=20, check_status=True, env=None):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=timeout, env=env)
    if check_status and result.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(command), result.returncode,
                                                   result.stderr.strip()))
    return result.stdout


def eventually(probe, timeout=5.0, interval=0.02):
    """Polls probe until it returns something true, and returns that; None after the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def xprop_ids(text):
    return [int(value, 16) for value in re.findall(r"0x[0-9a-fA-F]+", text.split("#", 1)[-1])]


def root_property(name):
    return run("xprop", "-root", name)


def stacking():
    """The managed windows, bottom to top, as the window manager lists them."""
    return xprop_ids(root_property("_NET_CLIENT_LIST_STACKING"))


def active_window():
    ids = xprop_ids(root_property("_NET_ACTIVE_WINDOW"))
    return ids[0] if ids else None


def window_manager_alive():
    """Whether the window that the root names as the window manager's check window exists: a
    killed window manager leaves the name behind."""
    ids = xprop_ids(root_property("_NET_SUPPORTING_WM_CHECK"))
    return bool(ids) and "Window id" in run("xwininfo", "-id", hex(ids[0]), check_status=False)


def kill_window_manager():
    """Kills the desktop's window manager, as a crash would, and waits until it is gone."""
    os.kill(int(os.environ["ORVEL_TEST_WM_PID"]), signal.SIGKILL)
    check(eventually(lambda: not window_manager_alive(), timeout=5),
          "the window manager was still there after it was killed")


def root_children_bottom_to_top():
    """The top-level windows that are mapped, bottom to top, for a desktop without a window
    manager."""
    text = run("xwininfo", "-root", "-children")
    # xwininfo lists the children top first.
    ids = [int(m, 16) for m in re.findall(r"^\s+(0x[0-9a-f]+)", text, re.M)]
    ids.reverse()
    mapped = []
    for window in ids:
        info = run("xwininfo", "-id", hex(window), check_status=False)
        if "Map State: IsViewable" in info:
            mapped.append(window)
    return mapped


class Rival:
    """A second small window, with the always-on-top state when asked, that competes with Orvel."""

    def __init__(self, title="Rival", above=True):
        self.title = title
        self.process = subprocess.Popen(
            ["xmessage", "-name", title.lower(), "-title", title, "-geometry", "+500+420",
             "A window that wants to be on top"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # By the instance part of WM_CLASS, which xmessage takes from -name.
        found = eventually(lambda: run("xdotool", "search", "--classname", "^%s$" % title.lower(),
                                       check_status=False).split(), timeout=10)
        check(found, "the second window (%s) never appeared" % title)
        self.window = int(found[0])
        if above:
            run("wmctrl", "-i", "-r", hex(self.window), "-b", "add,above")

    def activate(self):
        """Raises it and gives it the focus through the window manager, as a click on it would."""
        run("xdotool", "windowactivate", "--sync", str(self.window))

    def raise_again(self):
        """Raises it with a request of its own, as many programs do after asking for the focus;
        without a window manager, the X server carries it out at once."""
        run("xdotool", "windowraise", str(self.window))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=5)


class TimedLines:
    """The lines that a watching command prints, each with the moment it was read."""

    def __init__(self, command):
        self._lines = []
        self._lock = threading.Lock()
        self.process = subprocess.Popen(["stdbuf", "-oL", *command], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            moment = time.monotonic()
            with self._lock:
                self._lines.append((moment, line.strip()))

    def lines(self):
        with self._lock:
            return list(self._lines)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=5)


class PropertySpy(TimedLines):
    """Every change of root window properties, with the moment it was seen."""

    def __init__(self, *names):
        super().__init__(["xprop", "-root", "-spy", *names])
        # xprop prints each property once when it starts.
        check(eventually(lambda: len(self.snapshot()) >= len(names), timeout=5),
              "xprop never printed the root window's properties")

    def snapshot(self):
        """(moment, property name, line) for each change."""
        return [(moment, line.split("(", 1)[0].strip(), line) for moment, line in self.lines()]


class RestackSpy(TimedLines):
    """What the root window tells of the order of the windows, with the moment it was seen: every
    restack, move or resize of a top-level window that the X server carried out (ConfigureNotify),
    and every stacking list that the window manager wrote."""

    def __init__(self):
        super().__init__(["xev", "-root", "-event", "substructure", "-event", "property"])

        # xev says nothing until an event comes: a root property of its own shows it listening.
        def heard():
            run("xprop", "-root", "-f", "_ORVEL_RESTACK_SPY", "32c", "-set", "_ORVEL_RESTACK_SPY",
                "1")
            return any("(_ORVEL_RESTACK_SPY)" in line for _, line in self.lines())

        check(eventually(heard, timeout=5, interval=0.1), "xev never listened to the root window")

    def _moments(self, marks):
        return [moment for moment, line in self.lines() if marks(line)]

    def _restacks(self):
        return self._moments(lambda line: line.startswith("ConfigureNotify event"))

    def restacks_between(self, start, end):
        return sum(1 for moment in self._restacks() if start <= moment < end)

    def stacking_lists_between(self, start, end):
        # xev prints the atom on the line after the event's name.
        return sum(1 for moment in self._moments(lambda line: "(_NET_CLIENT_LIST_STACKING)" in line)
                   if start <= moment < end)

    def wait_until_quiet(self, quiet_s, timeout):
        """Waits until nothing has been restacked for quiet_s; whether that came in time."""
        started = time.monotonic()

        def quiet():
            return time.monotonic() - max(self._restacks(), default=started) >= quiet_s

        return eventually(quiet, timeout=timeout, interval=0.1)


class Orvel:
    """The orvel program, started on the test's desktop."""

    # Every one started, so that a failure of the test itself can still tell a crash.
    started = []

    def __init__(self, binary, extra_env=None, stderr_path=None, wait=True):
        """With wait False, returns once the program has started; wait_for_window() then finds
        its window, so that many can start at once."""
        env = dict(os.environ)
        # A caller's own Qt settings would move every control away from where a user sees it.
        for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(name, None)
        # Qt's accessibility bridge talks to the bus even without a screen reader announced.
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # A variable given as None is left unset.
        env.update(extra_env or {})
        env = {name: value for name, value in env.items() if value is not None}
        self.env = env
        self.stderr_path = stderr_path or os.path.join(os.environ["ORVEL_TEST_TMP"],
                                                       "orvel.stderr")
        self._stderr = open(self.stderr_path, "w")
        self.process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                                        stderr=self._stderr)
        self.pid = self.process.pid
        self.stopped_by_test = False
        Orvel.started.append(self)
        self.window = None
        self._app = None
        if wait:
            self.wait_for_window()

    def wait_for_window(self, timeout=15):
        found = eventually(self._find_window, timeout=timeout, interval=0.05)
        check(found, "the window \"%s\" never opened; standard error: %s" %
              (WINDOW_TITLE, self.stderr()))
        self.window = found

    def _find_window(self):
        self.assert_alive()
        # All of them: each alone would also find another Orvel's window.
        ids = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid),
                  "--class", "^%s$" % WINDOW_CLASS, check_status=False).split()
        return int(ids[0]) if ids else None

    def stderr(self):
        if not self._stderr.closed:
            self._stderr.flush()
        with open(self.stderr_path) as f:
            return f.read()

    def assert_alive(self):
        status = self.process.poll()
        if status is not None and not self.stopped_by_test:
            if status < 0:
                how = "was killed by signal %s" % signal.Signals(-status).name
            else:
                how = "exited with status %d" % status
            raise UserSaw("the window vanished: orvel %s; standard error: %s" %
                          (how, self.stderr().strip() or "(nothing)"))

    def stop(self):
        if self.process.poll() is None:
            self.stopped_by_test = True
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._stderr.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    # Geometry and properties.

    def client_geometry(self):
        """Absolute left and top of the client area on the screen, width and height."""
        info = run("xwininfo", "-id", hex(self.window))

        def field(label):
            return int(re.search(r"%s:\s+(-?\d+)" % label, info).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height"))

    def frame_extents(self):
        """left, right, top, bottom of the frame the window manager draws; zeros without one."""
        text = run("xprop", "-id", hex(self.window), "_NET_FRAME_EXTENTS")
        values = re.findall(r"\d+", text.split("=", 1)[1]) if "=" in text else []
        return tuple(int(v) for v in values) if len(values) == 4 else (0, 0, 0, 0)

    def outer_size(self):
        left, right, top, bottom = self.frame_extents()
        _, _, width, height = self.client_geometry()
        return width + left + right, height + top + bottom

    def wait_for_frame(self):
        eventually(lambda: self.frame_extents() != (0, 0, 0, 0), timeout=5)

    def property(self, name):
        return run("xprop", "-id", hex(self.window), name)

    def frame_window(self):
        """The top-level window that holds ours: the window manager's frame, or ours without one."""
        window = self.window
        while True:
            tree = run("xwininfo", "-tree", "-id", hex(window))
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1), 16)
            if parent == root:
                return window
            window = parent

    # Input.

    def click(self, control, times=1):
        if WM == "weston":
            # XWayland under a headless weston has no pointer, and crashes when one is faked: the
            # button is pressed as a screen reader presses it.
            for _ in range(times):
                self.press(control)
            return
        left, top, width, height = CONTROLS[control]
        run("xdotool", "mousemove", "--window", str(self.window), str(left + width // 2),
            str(top + height // 2), "click", "--repeat", str(times), "--delay", "80", "1")

    def press(self, control):
        """Presses the button of that control through the accessibility bus, found by the names
        it may have."""
        for candidate in self.showing_buttons():
            if candidate.name in BUTTON_NAMES[control]:
                candidate.queryAction().doAction(0)
                return
        raise UserSaw("a screen reader found no button %s" % control)

    def key(self, *keys):
        run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        # A character that the keyboard map lacks is typed through a key that xdotool maps to it
        # for the moment; it must stay mapped until the program has read the key.
        delay = "15" if text.isascii() else "120"
        run("xdotool", "type", "--delay", delay, "--", text, timeout=120)

    # Pixels.

    def picture(self, control):
        """What the screen shows over a control, pixel by pixel, as ImageMagick writes it out."""
        x, y, _, _ = self.client_geometry()
        left, top, width, height = CONTROLS[control]
        return run("import", "-window", "root", "-crop",
                   "%dx%d+%d+%d" % (width, height, x + left, y + top), "-depth", "8", "txt:-")

    def pixels(self, control):
        """The colours on screen over a control, counted: {(r, g, b): count}."""
        counts = {}
        for hexcolour in re.findall(r"#([0-9A-F]{6})", self.picture(control)):
            rgb = tuple(int(hexcolour[i:i + 2], 16) for i in (0, 2, 4))
            counts[rgb] = counts.get(rgb, 0) + 1
        return counts

    def colour_at(self, client_x, client_y):
        x, y, _, _ = self.client_geometry()
        text = run("import", "-window", "root", "-crop", "1x1+%d+%d" % (x + client_x, y + client_y),
                   "-depth", "8", "txt:-")
        hexcolour = re.search(r"#([0-9A-F]{6})", text).group(1)
        return tuple(int(hexcolour[i:i + 2], 16) for i in (0, 2, 4))

    def frame_and_digits(self):
        """The colour of the frame behind the big digits and the colour of the digits."""
        counts = self.pixels("Cornice")
        ranked = sorted(counts.items(), key=lambda item: -item[1])
        frame = ranked[0][0]
        # The digits' own colour fills their strokes; the edges are blends of the two.
        known = [rgb for rgb, _ in ranked[1:] if rgb in COLOUR_NAMES]
        return frame, (known[0] if known else None)

    def screenshot(self, path):
        run("import", "-window", "root", path, check_status=False)

    # Accessibility: what a screen reader reads.

    def accessible_app(self):
        if self._app is None:
            def find():
                self.assert_alive()
                desktop = pyatspi.Registry.getDesktop(0)
                for i in range(desktop.childCount):
                    app = desktop.getChildAtIndex(i)
                    try:
                        if app is not None and app.get_process_id() == self.pid:
                            return app
                    except Exception:
                        continue
                return None

            self._app = eventually(find, timeout=15, interval=0.1)
            check(self._app, "a screen reader found no application for the window")
        return self._app

    def accessible_objects(self):
        """Every object under the application, depth first."""
        found = []

        def walk(accessible):
            for i in range(accessible.childCount):
                child = accessible.getChildAtIndex(i)
                if child is not None:
                    found.append(child)
                    walk(child)

        walk(self.accessible_app())
        return found

    def showing_buttons(self):
        """The push buttons that a screen reader finds on screen."""
        return [candidate for candidate in self.accessible_objects()
                if candidate.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(candidate)]

    def accessible(self, role, name=None, description=None):
        """The showing object of that role (pyatspi.ROLE_...) with that name or description."""
        for candidate in self.accessible_objects():
            if candidate.getRole() != role or not showing(candidate):
                continue
            if name is not None and candidate.name != name:
                continue
            if description is not None and candidate.description != description:
                continue
            return candidate
        raise UserSaw("a screen reader found no %s %s" %
                      (role_name(role), repr(name if name is not None else description)))

    def elapsed_display(self):
        return self.accessible(pyatspi.ROLE_LABEL, description="Tempo trascorso")

    def countdown_display(self):
        return self.accessible(pyatspi.ROLE_LABEL, description="Tempo mancante")

    def read_elapsed(self):
        """The big digits, as a screen reader reads them."""
        return self.elapsed_display().name

    def read_countdown(self):
        return self.countdown_display().name

    def place(self, accessible):
        """Where a screen reader says an object lies, in the window's client coordinates."""
        x, y, _, _ = self.client_geometry()
        left, top, width, height = screen_extents(accessible)
        return left - x, top - y, width, height

    def button_name(self, control):
        """The name a screen reader gives the button at the place of that control."""
        if WM == "weston":
            # Places there are the compositor's, not the X server's.
            for candidate in self.showing_buttons():
                if candidate.name in BUTTON_NAMES[control]:
                    return candidate.name
        for candidate in self.showing_buttons():
            if self.place(candidate) == CONTROLS[control]:
                return candidate.name
        raise UserSaw("a screen reader found no button at the place of %s" % control)

    def durata_text(self):
        field = self.accessible(pyatspi.ROLE_TEXT, name="Durata in minuti")
        return field.queryText().getText(0, -1)

    def start_counting(self):
        """Clicks START and waits until the first second has been counted; returns the moment the
        display turned to 00:01, which is when a second of the timer's clock began."""
        self.click("StartStop")
        check(eventually(lambda: self.button_name("StartStop") == "STOP", timeout=5),
              "the START button did not turn into STOP when clicked")
        turned = eventually(lambda: self.read_elapsed() != "00:00" and time.monotonic(),
                            timeout=5, interval=0.01)
        check(turned, "the display stayed at 00:00 for five seconds after START")
        shown = self.read_elapsed()
        check(shown == "00:01", "the first counted second showed %s instead of 00:01" % shown)
        return turned


def role_name(role):
    """A role as a screen reader's user knows it: "push button" for ROLE_PUSH_BUTTON. Roles are
    compared by value: at-spi2-core's own names for them change between releases."""
    return str(role).removeprefix("ROLE_").lower().replace("_", " ")


def showing(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def screen_extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def mm_ss_seconds(text):
    """Seconds shown by a display of the form mm:ss, or None."""
    match = re.fullmatch(r"(\d\d):(\d\d)", text)
    return int(match.group(1)) * 60 + int(match.group(2)) if match else None


def mm_ss(seconds):
    return "%02d:%02d" % (seconds // 60 % 100, seconds % 60)


class ElapsedWitness:
    """Holds the timer to real time: from the moment the display showed 00:01, the display must
    show the seconds that have really passed since, and the countdown line what is left of the
    duration (which also catches a lost or invented hour, where mm:ss alone would not)."""

    def __init__(self, orvel, started_at, duration_minutes=25):
        self.orvel = orvel
        self.started_at = started_at
        self.duration_s = duration_minutes * 60

    def check_now(self, when=""):
        before = time.monotonic()
        # The two lines are read one after the other: read again when a second turned between.
        for _ in range(5):
            shown = self.orvel.read_elapsed()
            countdown = self.orvel.read_countdown()
            if self.orvel.read_elapsed() == shown:
                break
        after = time.monotonic()
        earliest = 1 + (before - self.started_at)
        latest = 1 + (after - self.started_at)
        seconds = mm_ss_seconds(shown)
        check(seconds is not None, "the display showed %r%s" % (shown, when))
        check(earliest - 1 <= seconds <= latest + 1,
              "the display showed %s%s when %s had really passed" %
              (shown, when, mm_ss(round((earliest + latest) / 2))))
        remaining = self.duration_s - seconds
        sign = "-" if remaining > 0 else "+" if remaining < 0 else " "
        expected = sign + mm_ss(abs(remaining))
        check(countdown == expected,
              "the countdown line showed %r%s when the display showed %s (expected %r)" %
              (countdown, when, shown, expected))
        return seconds


# Sound.

RATE = 48000


class Recorder:
    """Records the null sink's monitor to a file, as 16-bit mono samples."""

    def __init__(self, path):
        self.path = path
        self.process = subprocess.Popen(
            ["parec", "--latency-msec=20", "--device=%s.monitor" % os.environ["ORVEL_TEST_SINK"],
             "--raw", "--format=s16le", "--rate=%d" % RATE, "--channels=1"],
            stdout=open(path, "wb"), stderr=subprocess.DEVNULL)
        # The monitor delivers silence as soon as the recorder is connected.
        check(eventually(lambda: os.path.getsize(path) > 0, timeout=5),
              "the sound recorder never started")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=5)
        samples = array.array("h")
        with open(self.path, "rb") as f:
            samples.frombytes(f.read())
        if sys.byteorder != "little":
            samples.byteswap()
        return samples


def find_tones(samples, threshold=2000, window_ms=2, gap_ms=20):
    """The tones in a recording: (start s, length s, frequency Hz) each. A tone is a run of windows
    whose peak passes the threshold, with no gap longer than gap_ms inside."""
    window = RATE * window_ms // 1000
    loud = []
    for start in range(0, len(samples) - window + 1, window):
        chunk = samples[start:start + window]
        loud.append(max(max(chunk), -min(chunk)) >= threshold)
    runs = []
    i = 0
    while i < len(loud):
        if not loud[i]:
            i += 1
            continue
        first = i
        last = i
        quiet = 0
        while i < len(loud) and quiet * window_ms <= gap_ms:
            if loud[i]:
                last = i
                quiet = 0
            else:
                quiet += 1
            i += 1
        runs.append((first * window, (last + 1) * window))
    tones = []
    for begin, end in runs:
        tones.append((begin / RATE, (end - begin) / RATE, frequency(samples, begin, end)))
    return tones


def frequency(samples, begin, end):
    """The frequency of a tone from its upward zero crossings, interpolated between samples."""
    crossings = []
    for i in range(begin + 1, end):
        a, b = samples[i - 1], samples[i]
        if a < 0 <= b:
            crossings.append(i - 1 + (-a) / (b - a))
    if len(crossings) < 2:
        return 0.0
    return (len(crossings) - 1) * RATE / (crossings[-1] - crossings[0])


def loudest(samples):
    return max((abs(s) for s in samples), default=0)


# Running a case.


def run_case(cases):
    """Runs the case named on the command line: CASE ORVEL_BINARY."""
    if len(sys.argv) != 3 or sys.argv[1] not in cases:
        sys.exit("usage: %s {%s} ORVEL_BINARY" % (sys.argv[0], ",".join(cases)))
    name, binary = sys.argv[1], sys.argv[2]
    try:
        try:
            cases[name](binary)
        except Exception as error:
            # A window that vanished is what the user saw, whatever the test tripped over next.
            for orvel in Orvel.started:
                orvel.assert_alive()
            if isinstance(error, UserSaw):
                raise
            raise UserSaw("the test could not drive the desktop: %s: %s" %
                          (type(error).__name__, error)) from error
    except UserSaw as failure:
        artifacts = os.environ.get("ORVEL_E2E_ARTIFACTS")
        if artifacts:
            os.makedirs(artifacts, exist_ok=True)
            shot = os.path.join(artifacts, "%s.png" % name)
            run("import", "-window", "root", shot, check_status=False)
            print("screen at the failure: %s" % shot, file=sys.stderr)
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
    print("passed: %s" % name)
