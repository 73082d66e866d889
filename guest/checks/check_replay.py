#!/usr/bin/env python3
"""Checks that a recording of the guest's flight, made by the plug-in on
Wine's DirectInput, replays with the simulated stick to the same calls.

  check_replay.py --backend evdev|sdl --recorded events.csv --replayed events.csv

--recorded is the flight's events.csv from the guest, --replayed the
recording's replay with the simulated stick. Call by call, in order, the frame,
the stage, the method, the effect and the details (what the plug-in passed)
must be the same. Not compared: the time (a recording's time axis adds up the
host's single-precision frame times), the object (each DirectInput numbers its
own objects) and the result (the replay's stick gives back only the answers that
change the plug-in's course; Wine's others, such as a pause refused with
DIERR_INPUTLOST on evdev, are the simulated stick's own). docs/guest.md says why.
Prints one line of figures, or what differs.
"""
import argparse
import sys

from check_flight import read_events

COMPARED = ("frame", "stage", "method", "effect", "details")


def differences(recorded, replayed):
    faults = []
    for i, (want, got) in enumerate(zip(recorded, replayed)):
        if any(want[k] != got[k] for k in COMPARED):
            faults.append("call %d: replayed %s; recorded %s" % (
                i + 1, ",".join(got[k] for k in COMPARED), ",".join(want[k] for k in COMPARED)))
            break
    if len(recorded) != len(replayed):
        faults.append("%d calls replayed for %d recorded" % (len(replayed), len(recorded)))
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backend", required=True)
    parser.add_argument("--recorded", required=True)
    parser.add_argument("--replayed", required=True)
    args = parser.parse_args()
    recorded, replayed = read_events(args.recorded), read_events(args.replayed)
    faults = differences(recorded, replayed)
    answered = sorted({w["method"].split("::")[-1] for w, g in zip(recorded, replayed)
                       if w["result"] != g["result"]})
    if faults:
        print("%s replay: FAILED" % args.backend)
        for fault in faults:
            print("  " + fault)
        return 1
    print("%s replay: the recording's %d calls (%d frames) made again; answered otherwise by "
          "the simulated stick: %s" % (args.backend, len(replayed),
                                       len({r["frame"] for r in replayed}),
                                       ", ".join(answered) or "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
