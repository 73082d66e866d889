#!/usr/bin/env python3
"""The guest suite's check on small fixtures: a flight of two effects, the
kernel's requests as Wine's evdev backend gives them, and variations that the
check must refuse, each by name."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "guest", "checks", "check_flight.py")

EVENTS = """frame,time,stage,method,object,effect,result,details
1,0.1000,frame,IDirectInputDevice8A::SetProperty,2,,0x00000000 DI_OK,property 7 data 8000
1,0.1000,frame,IDirectInputDevice8A::CreateEffect,2,pitch_push,0x00000000 DI_OK,created 3 duration infinite gain 10000 start delay 0 magnitude 0
1,0.1000,frame,IDirectInputDevice8A::CreateEffect,2,x_spring,0x00000000 DI_OK,created 4 duration infinite gain 10000 start delay 0 coefficient 10000 saturation 0 dead band 0
1,0.1000,frame,IDirectInputEffect::SetParameters,3,pitch_push,0x00000000 DI_OK,flags 0x00000100 magnitude 5000
1,0.1000,frame,IDirectInputEffect::SetParameters,4,x_spring,0x00000000 DI_OK,flags 0x00000100 coefficient 10000 saturation 3000 dead band 0
1,0.1000,frame,IDirectInputEffect::Start,3,pitch_push,0x00000000 DI_OK,iterations infinite flags 0x00000000
1,0.1000,frame,IDirectInputDevice8A::SendForceFeedbackCommand,2,,0x00000000 DI_OK,flags 0x00000004
2,0.2000,frame,IDirectInputDevice8A::SendForceFeedbackCommand,2,,0x00000000 DI_OK,flags 0x00000008
2,0.2000,frame,IDirectInputEffect::Stop,3,pitch_push,0x00000000 DI_OK,
2,0.2000,kill,IDirectInputEffect::Release,3,pitch_push,0,
2,0.2000,kill,IDirectInputEffect::Release,4,x_spring,0,
"""

DEPARTURES = """id,backend,departure,reason
infinite-as-255,evdev,"Start(INFINITE) arrives as a play count of 255",one byte
y-axis-on-x,evdev,"one-axis effects on Y arrive with the X direction",direction
condition-first-axis,both,"a single condition block updates only the X record",first axis
pause-not-sent,both,"pause and continue reach the device as nothing",no pause request
pause-inputlost,evdev,"pause and continue answer DIERR_INPUTLOST",refused
"""

CONDITION_AT_REST = "0,0,32767,32767,0,-1"
SPRING_3000 = "19660,19660,32767,32767,0,-1"


def kernel_log(count=255, pitch_direction=16429, pitch_level=16383, x_record=SPRING_3000,
               y_record=CONDITION_AT_REST, spring_created=True):
    lines = [
        '0.000001 ready name="stick" node=/dev/input/event0 devnum=13:64 effects=16',
        "0.100000 gain value=52428",
        "0.200000 upload id=0 new=1 direction=%d length=0 delay=0 button=0 interval=0"
        " type=constant level=-1 envelope=0,0,0,0" % pitch_direction,
    ]
    if spring_created:
        lines.append("0.300000 upload id=1 new=1 direction=0 length=0 delay=0 button=0 interval=0"
                     " type=spring x=%s y=%s" % (CONDITION_AT_REST, CONDITION_AT_REST))
    lines += [
        "0.400000 upload id=0 new=0 direction=%d length=0 delay=0 button=0 interval=0"
        " type=constant level=%d envelope=0,0,0,0" % (pitch_direction, pitch_level),
    ]
    if spring_created:
        lines.append("0.500000 upload id=1 new=0 direction=0 length=0 delay=0 button=0 interval=0"
                     " type=spring x=%s y=%s" % (x_record, y_record))
    lines += ["0.600000 play id=0 count=%d" % count, "0.700000 stop id=0", "0.800000 erase id=0"]
    if spring_created:
        lines.append("0.900000 erase id=1")
    return "\n".join(lines) + "\n"


class CheckFlight(unittest.TestCase):
    def run_check(self, backend, log, real=None):
        with tempfile.TemporaryDirectory() as folder:
            paths = {}
            files = [("events.csv", EVENTS), ("departures.csv", DEPARTURES), ("kernel.log", log)]
            if real is not None:
                files.append(("real.csv", real))
            for name, text in files:
                paths[name] = os.path.join(folder, name)
                with open(paths[name], "w") as f:
                    f.write(text)
            command = [sys.executable, CHECK, "--backend", backend, "--expected",
                       paths["events.csv"], "--kernel", paths["kernel.log"], "--departures",
                       paths["departures.csv"]]
            if real is not None:
                command += ["--real", paths["real.csv"]]
            done = subprocess.run(command, capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_the_departures_of_the_backend_explain_every_request(self):
        status, output = self.run_check("evdev", kernel_log())
        self.assertEqual(status, 0, output)
        self.assertIn("departures seen: condition-first-axis, infinite-as-255, pause-not-sent, "
                      "y-axis-on-x", output)

    def test_the_real_results_differ_only_where_a_row_says(self):
        inputlost = EVENTS.replace("0x00000000 DI_OK,flags 0x0000000",
                                   "0x8007001E DIERR_INPUTLOST,flags 0x0000000")
        status, output = self.run_check("evdev", kernel_log(), real=inputlost)
        self.assertEqual(status, 0, output)
        self.assertIn("pause-inputlost", output)
        status, output = self.run_check("evdev", kernel_log(), real=EVENTS)
        self.assertEqual(status, 1, output)
        self.assertIn("departure pause-inputlost is no longer seen", output)
        status, output = self.run_check("sdl", kernel_log(count=2**31 - 1, pitch_direction=0),
                                        real=inputlost)
        self.assertEqual(status, 1, output)
        self.assertIn("the system answered 0x8007001E DIERR_INPUTLOST, the simulated stick "
                      "0x00000000 DI_OK", output)

    def test_a_departure_that_wine_no_longer_makes_is_named(self):
        cases = [
            ("infinite-as-255", kernel_log(count=2**31 - 1)),
            ("y-axis-on-x", kernel_log(pitch_direction=0)),
            ("condition-first-axis", kernel_log(x_record=CONDITION_AT_REST, y_record=SPRING_3000)),
        ]
        for row, log in cases:
            with self.subTest(row=row):
                status, output = self.run_check("evdev", log)
                self.assertEqual(status, 1, output)
                self.assertIn("departure %s is no longer seen" % row, output)

    def test_a_request_that_no_row_explains_fails_with_the_effect_named(self):
        cases = [
            ("evdev", kernel_log(pitch_level=12000), ["pitch_push, request 2"]),
            ("evdev", kernel_log(spring_created=False),
             ["1 effects reached the kernel for 2 created"]),
            ("sdl", kernel_log(pitch_direction=0),
             ["pitch_push, request 3: expected play 2147483647; the kernel got play 255",
              "this is departure infinite-as-255, listed for evdev only"]),
        ]
        for backend, log, texts in cases:
            with self.subTest(fault=texts[0]):
                status, output = self.run_check(backend, log)
                self.assertEqual(status, 1, output)
                for text in texts:
                    self.assertIn(text, output)

if __name__ == "__main__":
    unittest.main()
