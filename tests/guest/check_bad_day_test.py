#!/usr/bin/env python3
"""The guest's bad-day check on small fixtures: a case folder as case.sh
leaves it and the stick's log, each variation a fault the check must name."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "guest", "checks", "check_bad_day.py")
DEPARTURES = os.path.join(HERE, "..", "..", "guest", "checks", "departures.csv")
HEADER = "frame,time,stage,method,object,effect,result,details\n"
OK = "0x00000000 DI_OK"
LOST = "0x8007001E DIERR_INPUTLOST"


def kernel_log(stops_after, erase=True, effects=16, session_end=None):
    """Two endless effects playing; a mark at 10 s; their stops STOPS_AFTER
    seconds later (a second mark at SESSION_END when given)."""
    lines = ['0.001 ready name="Haptiwing virtual stick" node=/dev/input/event0 devnum=13:64'
             ' effects=%d axes=3' % effects]
    for slot in (1, 2):
        lines.append("5.0 upload id=%d new=1 direction=0 length=0 delay=0 button=0 interval=0"
                     " type=spring x=0,0,32767,32767,0,-1 y=0,0,32767,32767,0,-1" % slot)
        lines.append("5.1 play id=%d count=2147483647" % slot)
    lines.append("10.0 mark")
    if session_end is not None:
        lines.append("%.3f mark" % session_end)
    for slot in (1, 2):
        lines.append("%.3f stop id=%d" % (10.0 + stops_after, slot))
        if erase:
            lines.append("%.3f erase id=%d" % (10.0 + stops_after + 0.01, slot))
    return "\n".join(lines) + "\n"


def flight_events(creations):
    rows = [HEADER]
    for name, answer in creations:
        rows.append("1,0.1000,frame,IDirectInputDevice8A::CreateEffect,2,%s,%s,created\n"
                    % (name, answer))
    rows.append("27,2.7000,kill,IDirectInput8A::Release,1,,0x00000000,\n")
    return "".join(rows)


class BadDayCheck(unittest.TestCase):
    def session(self, case, kernel, marks, events=None, leftovers="", status="5", frames=27,
                stdout=""):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        case_dir = os.path.join(root, case)
        os.makedirs(os.path.join(case_dir, "flight", "stopped"))
        files = {
            "kernel.log": kernel,
            case + "/first-line": "2\n",
            case + "/last-line": "%d\n" % kernel.count("\n"),
            case + "/marks": "".join(m + "\n" for m in marks),
            case + "/leftovers": leftovers,
            case + "/status": status + "\n",
            case + "/stdout.txt": stdout,
            case + "/stderr.txt": "haptiwing-sim: stopped after frame %d; the plug-in has"
                                  " released the stick\n" % frames,
            case + "/flight/stopped/trace.csv": "time\n" + "0.1\n" * frames,
            case + "/flight/stopped/events.csv": events or flight_events([("taxi", OK)]),
            case + "/flight/stopped/Haptiwing.log": "===== DLLInit( ) START =====\n===== DLLKill( )\n",
            case + "/flight/stopped/messages.txt": "",
            case + "/flight/stopped/report.html": "<html></html>",
        }
        for name, text in files.items():
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        return root

    def check(self, case, session, backend="evdev"):
        run = subprocess.run([sys.executable, CHECK, "--case", case, "--backend", backend,
                              "--session", session, "--departures", DEPARTURES],
                             capture_output=True, text=True)
        return run.returncode, run.stdout

    def test_signal_cases(self):
        cases = [
            # (what, kernel log, leftovers, status, frames in stderr, the fault named or None)
            ("stopped at once", kernel_log(0.2), "", "5", 27, None),
            ("stopped late", kernel_log(1.4), "", "5", 27, "1.40 s after the signal"),
            ("left on the device", kernel_log(0.2, erase=False), "", "5", 27, "never erased"),
            ("a console left", kernel_log(0.2), "412 S C:\\windows\\conhost.exe\n", "5", 27,
             "left behind"),
            ("not the stop status", kernel_log(0.2), "", "143", 27, "status 143"),
            ("frames lost", kernel_log(0.2), "", "5", 40, "trace.csv holds 27 frames"),
        ]
        for what, kernel, leftovers, status, frames, fault in cases:
            with self.subTest(what):
                session = self.session("sigterm", kernel, ["signal"], leftovers=leftovers,
                                       status=status)
                if frames != 27:
                    with open(os.path.join(session, "sigterm", "stderr.txt"), "w") as f:
                        f.write("haptiwing-sim: stopped after frame %d; ...\n" % frames)
                code, out = self.check("sigterm", session)
                if fault is None:
                    self.assertEqual(code, 0, out)
                    self.assertIn("the last stopped 0.20 s after the signal", out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(fault, out)

    def test_a_killed_tools_forces_stay_until_the_session_ends(self):
        stays = self.session("killed", kernel_log(3.5, session_end=13.0),
                             ["signal", "session-end"])
        code, out = self.check("killed", stays)
        self.assertEqual(code, 0, out)
        self.assertIn("played on 3.0 s after the kill", out)
        stopped = self.session("killed", kernel_log(0.3, session_end=13.0),
                               ["signal", "session-end"])
        code, out = self.check("killed", stopped)
        self.assertEqual(code, 1, out)
        self.assertIn("departure killed-forces-stay is no longer seen", out)

    def test_a_full_effect_memory(self):
        names = ["taxi", "x_damper", "y_damper", "touchdown"]

        told = ("The stick accepted 2 effects and refused the rest: its effect memory is probably"
                " full (the plug-in needs 13; under Wine's evdev backend, 14).\n")

        def slots_session(answers, effects, stdout=told, status="6"):
            kernel = kernel_log(0.2, effects=effects)
            return self.session("slots", kernel, ["signal"], status=status, stdout=stdout,
                                events=flight_events(list(zip(names, answers))))

        # Three slots on evdev: one for the bus, two for the plug-in's first effects.
        cases = [
            ("the last ones refused", [OK, OK, LOST, LOST], None),
            ("a refusal before the memory was full", [OK, LOST, OK, LOST],
             "refused before the memory was full"),
            ("two answers", [OK, OK, LOST, "0x80040205 DIERR_NOTEXCLUSIVEACQUIRED"],
             "the refusals differ"),
            ("nothing refused", [OK, OK, OK, OK], "no effect beyond the 2 that fit was refused"),
        ]
        for what, answers, fault in cases:
            with self.subTest(what):
                code, out = self.check("slots", slots_session(answers, 3))
                if fault is None:
                    self.assertEqual(code, 0, out)
                    self.assertIn("y_damper, touchdown refused at CreateEffect", out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(fault, out)
        # What the pilot is told: the headline, and the status of a stick full or lost.
        for what, stdout, status, fault in [
            ("no headline", "", "6", "the summary does not say"),
            ("the flight's status", told, "0", "status 0, not 6"),
        ]:
            with self.subTest(what):
                code, out = self.check("slots", slots_session([OK, OK, LOST, LOST], 3, stdout,
                                                              status))
                if fault is None:
                    self.assertEqual(code, 0, out)
                    self.assertIn("y_damper, touchdown refused at CreateEffect", out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(fault, out)

if __name__ == "__main__":
    unittest.main(verbosity=2)
