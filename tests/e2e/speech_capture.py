"""Debian's screen reader, Orca, on the test's desktop, with what it says captured and no sound: a
speech-dispatcher of its own on a private socket, whose only output module runs a command that
says nothing, and Orca's debug file, read while Orca runs, for the lines it sends to be spoken.

Both run in the test's temporary folder, on its display and accessibility bus, with a home of
their own, and are stopped when the test ends.
"""

import os
import re
import shutil
import subprocess
import time

from orvel_desktop import check

# Orca and speech-dispatcher come up in about a second; a busy machine takes longer.
START_TIMEOUT_S = 30
# What Orca is asked to do reaches its speech within a few hundred milliseconds; a busy machine
# takes longer, and a test only waits this long when what it waits for never comes.
SPEECH_TIMEOUT_S = 15

SPEECH_DISPATCHER_CONF = """\
LogLevel 3
LogDir "{folder}"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""

# The generic module runs this command for each utterance; it needs an audio device all the same,
# which ALSA's null device is.
SILENT_MODULE_CONF = """\
GenericExecuteSynth "true"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "silent"
"""

# Orca writes its debug file through a buffer of its own; line by line, it can be read as it goes.
ORCA_CUSTOMIZATIONS = """\
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
"""

# Orca 43 writes "SPEECH OUTPUT: 'text'{voice}", Orca 48 "SPEECH OUTPUT: 'text' {voice}", and
# either "'text'[{voice}]" for a line of flat review.
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)' ?\[?\{")


class ScreenReader:
    """Orca, running; said() lists what it has said since it started, one utterance each."""

    def __init__(self):
        folder = os.path.join(os.environ["ORVEL_TEST_TMP"], "screen-reader")
        for sub in ("speech-dispatcher/modules", "orca", "home"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        speechd = os.path.join(folder, "speech-dispatcher")
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write(SPEECH_DISPATCHER_CONF.format(folder=speechd))
        with open(os.path.join(speechd, "modules", "silent.conf"), "w") as conf:
            conf.write(SILENT_MODULE_CONF)
        prefs = os.path.join(folder, "orca")
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as customizations:
            customizations.write(ORCA_CUSTOMIZATIONS)
        self.debug_file = os.path.join(folder, "orca-debug.log")
        socket = os.path.join(speechd, "socket")
        home = os.path.join(folder, "home")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   SPEECHD_ADDRESS="unix_socket:%s" % socket, LANG="C.UTF-8")
        self.processes = []
        self.logs = []
        self._start(["speech-dispatcher", "--run-single", "--timeout", "0",
                     "--communication-method", "unix_socket", "--socket-path", socket,
                     "--config-dir", speechd], env, os.path.join(speechd, "stderr.log"))
        check(self._until(lambda: os.path.exists(socket), START_TIMEOUT_S),
              "speech-dispatcher never opened its socket")
        # No braille display: Orca would look for one at every line it speaks.
        self._start(["orca", "--disable", "braille", "--debug-file", self.debug_file,
                     "--user-prefs", prefs], env,
                    os.path.join(folder, "orca-stderr.log"))
        check(self._until(lambda: "Screen reader on." in self.said(), START_TIMEOUT_S),
              "Orca never said that it was on")

    def _start(self, command, env, log):
        self.logs.append(log)
        with open(log, "w") as stderr:
            self.processes.append(subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                                   stderr=stderr, stdin=subprocess.DEVNULL))

    def _until(self, probe, timeout):
        deadline = time.monotonic() + timeout
        while not probe():
            for process in self.processes:
                check(process.poll() is None, "%s ended by itself with status %s" %
                      (process.args[0], process.returncode))
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.02)
        return True

    def said(self):
        """Everything Orca has sent to be spoken so far, in order."""
        try:
            with open(self.debug_file, encoding="utf-8", errors="replace") as f:
                return [m.group(1) for m in map(SPEECH_LINE.search, f) if m]
        except FileNotFoundError:
            return []

    def mark(self):
        """A place in what has been said, for said_since()."""
        return len(self.said())

    def said_since(self, mark):
        return self.said()[mark:]

    def wait_for(self, mark, wanted, what):
        """The first utterance since mark for which wanted(utterance) holds, waiting for it; fails
        with what the user heard instead."""
        found = []

        def probe():
            found[:] = [u for u in self.said_since(mark) if wanted(u)]
            return bool(found)

        check(self._until(probe, SPEECH_TIMEOUT_S),
              "Orca did not say %s; it said: %s" % (what, heard(self.said_since(mark))))
        return found[0]

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def __enter__(self):
        return self

    def __exit__(self, kind, *_):
        self.stop()
        # What Orca did, for a failure to be read afterwards.
        artifacts = os.environ.get("ORVEL_E2E_ARTIFACTS")
        if kind is not None and artifacts:
            os.makedirs(artifacts, exist_ok=True)
            for log in (self.debug_file, *self.logs):
                if os.path.exists(log):
                    shutil.copy(log, artifacts)


def heard(utterances):
    return " | ".join(utterances) or "(nothing)"
