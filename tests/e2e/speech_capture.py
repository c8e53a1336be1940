"""Debian's screen reader, Orca, on the test's desktop, with what it says captured and no sound: a
speech-dispatcher of its own on a private socket, whose only output module runs a command that
says nothing, and Orca's debug file, read while Orca runs, for the lines it sends to be spoken.

Both run in the test's temporary folder, on its display and accessibility bus, with a home of
their own, and are stopped when the test ends.

Orca will not start while another process named orca runs as the same user anywhere on the
machine (it asks pgrep), which would fail the test beside a user's own Orca or another test's. It
runs in a session of its own, and its pgrep answers for that session alone.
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

# Found on PATH, where Orca finds it, and handed Orca's question with the session narrowed to its
# own ("-s 0").
PGREP_IN_SESSION = """\
#!/bin/sh
exec {pgrep} -s 0 "$@"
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
        for sub in ("speech-dispatcher/modules", "orca", "home", "bin"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        speechd = os.path.join(folder, "speech-dispatcher")
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write(SPEECH_DISPATCHER_CONF.format(folder=speechd))
        with open(os.path.join(speechd, "modules", "silent.conf"), "w") as conf:
            conf.write(SILENT_MODULE_CONF)
        prefs = os.path.join(folder, "orca")
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as customizations:
            customizations.write(ORCA_CUSTOMIZATIONS)
        pgrep = os.path.join(folder, "bin", "pgrep")
        with open(pgrep, "w") as script:
            script.write(PGREP_IN_SESSION.format(pgrep=shutil.which("pgrep")))
        os.chmod(pgrep, 0o755)
        self.debug_file = os.path.join(folder, "orca-debug.log")
        socket = os.path.join(speechd, "socket")
        home = os.path.join(folder, "home")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   SPEECHD_ADDRESS="unix_socket:%s" % socket, LANG="C.UTF-8")
        # Name, process and the file of its output of each one started.
        self.started = []
        self._start("speech-dispatcher",
                    ["speech-dispatcher", "--run-single", "--timeout", "0",
                     "--communication-method", "unix_socket", "--socket-path", socket,
                     "--config-dir", speechd], env, os.path.join(speechd, "output.log"))
        check(self._until(lambda: os.path.exists(socket), START_TIMEOUT_S),
              "speech-dispatcher never opened its socket")
        # No braille display: Orca would look for one at every line it speaks. Out of the test's
        # process group it misses a signal sent to that group; should the test be killed before
        # it can stop Orca, the kernel sends Orca TERM instead.
        self._start("orca",
                    ["setsid", "setpriv", "--pdeathsig", "TERM", "orca", "--disable", "braille",
                     "--debug-file", self.debug_file, "--user-prefs", prefs],
                    dict(env, PATH=os.path.join(folder, "bin") + os.pathsep + env["PATH"]),
                    os.path.join(folder, "orca-output.log"))
        check(self._until(lambda: "Screen reader on." in self.said(), START_TIMEOUT_S),
              "Orca never said that it was on")

    def _start(self, name, command, env, log):
        with open(log, "w") as output:
            process = subprocess.Popen(command, env=env, stdout=output, stderr=output,
                                       stdin=subprocess.DEVNULL)
        self.started.append((name, process, log))

    def _until(self, probe, timeout):
        deadline = time.monotonic() + timeout
        while not probe():
            for name, process, log in self.started:
                if process.poll() is not None:
                    with open(log, errors="replace") as f:
                        output = f.read().strip()[-500:] or "(nothing)"
                    check(False, "%s ended by itself with status %s, saying: %s" %
                          (name, process.returncode, output))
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
        for _, process, _ in reversed(self.started):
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
            for log in (self.debug_file, *(log for _, _, log in self.started)):
                if os.path.exists(log):
                    shutil.copy(log, artifacts)


def heard(utterances):
    return " | ".join(utterances) or "(nothing)"
