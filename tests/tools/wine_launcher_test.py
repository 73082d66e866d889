#!/usr/bin/env python3
"""tools/haptiwing-sim-wine.sh as a Linux pilot runs it: in a terminal of its
own, a real-time flight of the windows build's tool under Wine, ended by the
terminal being closed, by a SIGTERM to the launcher, or by Ctrl+C. Each time
the flight must stop as a Ctrl+C stops it (exit status 5, the files of the
frames flown written in out/stopped/, the plug-in unloaded last) and leave
nothing behind:
no .partial file, no private folder, no process of the tool.

  wine_launcher_test.py WINE_RUN HAPTIWING_SIM_EXE SOURCE_DIR
"""
import glob
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

WINE_RUN, EXE, SOURCE = (os.path.abspath(p) for p in sys.argv[1:4])
LAUNCHER = os.path.join(SOURCE, "tools", "haptiwing-sim-wine.sh")
PREFIX = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(EXE))), "wineprefix")
FILES = ("trace.csv", "events.csv", "Haptiwing.log", "messages.txt", "report.html")
ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def private_folders():
    return set(glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "Temp", "haptiwing-sim-*")))


ARGUMENTS = ["fly", "--real-time", "--ini", "Haptiwing.ini", "--out", "out", "quick-circuit.csv"]


def tool_processes():
    """This test's flights still running (no other test flies with these arguments)."""
    out = subprocess.run(["ps", "-eo", "stat=,args="], capture_output=True, text=True).stdout
    marker = " ".join(ARGUMENTS)
    return [line for line in out.splitlines() if marker in line and not line.startswith("Z")]


class Terminal:
    """The launcher in a terminal of its own (a pty, the launcher leading its session)."""

    def __init__(self, folder):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.environ["WINEPREFIX"] = PREFIX
            os.environ["WINEDEBUG"] = "-all"
            os.environ["HAPTIWING_SIM_EXE"] = EXE
            os.execv(LAUNCHER, [LAUNCHER] + ARGUMENTS)
        self.seen = b""

    def read_until(self, text, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline and self.fd is not None:
            if select.select([self.fd], [], [], 0.2)[0]:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    data = b""
                if not data:
                    break
                self.seen += data
                if text in ESCAPES.sub(b"", self.seen):
                    return True
        return False

    def close(self):
        os.close(self.fd)
        self.fd = None

    def drain(self):
        while self.fd is not None and select.select([self.fd], [], [], 0)[0]:
            try:
                if not os.read(self.fd, 65536):
                    break
            except OSError:
                break

    def wait(self, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.drain()
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.1)
        os.kill(self.pid, signal.SIGKILL)
        return None


class LauncherStopsTheFlight(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The build's Wine prefix, made ready by the usual runner.
        subprocess.run([WINE_RUN, EXE, "--help"], capture_output=True, check=True)

    def fly_and_stop(self, stop):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy(os.path.join(SOURCE, "samples", "Haptiwing.ini"), folder)
        shutil.copy(os.path.join(SOURCE, "samples", "flights", "quick-circuit.csv"), folder)
        before = private_folders()
        terminal = Terminal(folder)
        # "taxi on asphalt" comes at 1 s: the plug-in is loaded and flying. (The
        # console draws a blank as a cursor move: one word is looked for.)
        self.assertTrue(terminal.read_until(b"asphalt", 60), terminal.seen[-500:])
        stop(terminal)
        status = terminal.wait(60)
        if terminal.fd is not None:
            terminal.close()
        # A stopped flight's files go to out/stopped/.
        self.assertEqual(status, 5, "the launcher's status")
        self.assertEqual(os.listdir(os.path.join(folder, "out")), ["stopped"], "out/")
        out = os.path.join(folder, "out", "stopped")
        self.assertEqual(sorted(os.listdir(out)), sorted(FILES), "what the flight left")
        with open(os.path.join(out, "trace.csv")) as f:
            frames = sum(1 for _ in f) - 1
        self.assertTrue(10 <= frames < 350, "%d frames: the flight was not stopped" % frames)
        with open(os.path.join(out, "events.csv")) as f:
            self.assertIn(",kill,IDirectInput8A::Release,", f.read().splitlines()[-1])
        with open(os.path.join(out, "Haptiwing.log"), errors="replace") as f:
            self.assertIn("DLLKill( )", f.read().splitlines()[-1])
        # Other tests' flights in the same prefix come and go: only a folder
        # that stays is one left behind.
        left = private_folders() - before
        for _ in range(150):
            left &= private_folders()
            if not left:
                break
            time.sleep(0.1)
        self.assertEqual(left, set(), "private folders left")
        self.assertEqual(tool_processes(), [], "processes left")

    def test_a_closed_terminal(self):
        self.fly_and_stop(lambda terminal: terminal.close())

    def test_a_termination_of_the_launcher(self):
        self.fly_and_stop(lambda terminal: os.kill(terminal.pid, signal.SIGTERM))

    def test_ctrl_c_in_the_terminal(self):
        # The terminal sends SIGINT to its foreground group: the launcher's.
        self.fly_and_stop(lambda terminal: os.killpg(terminal.pid, signal.SIGINT))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
