#!/usr/bin/env python3
"""Checks one bad day of the tool in the guest (guest/payload/case.sh): what
the stick's kernel device received, the files the tool wrote, what it left.

  check_bad_day.py --case CASE --backend evdev|sdl --session DIR
                   [--departures departures.csv] [--seen FILE]

DIR is the Wine session's folder (its sticks' kernel logs); DIR/CASE the
case's. Prints one line of figures per case (docs/guest.md lists them) and,
when the case fails, what went wrong.
"""
import argparse
import csv
import math
import os
import shlex
import sys

from check_flight import EFFECTS, parse_details, parse_request, read_events

STOP_WITHIN = 1.0  # seconds from the signal to the last stop on the device
STAYS_FOR = 2.5  # a killed tool's effects play on at least this long
SESSION_END_WITHIN = 10.0  # and stop within this once the Wine session ends
UNPLUG_SETTLES = 2.5  # seconds for the device's going to reach every call
LOST_ANSWERS = ("0x8007001E", "0x80040205")  # DIERR_INPUTLOST, DIERR_NOTEXCLUSIVEACQUIRED
FILES = ("trace.csv", "events.csv", "Haptiwing.log", "messages.txt", "report.html")
BUS_OWN_EFFECT = {"evdev": 1, "sdl": 0}


class Case:
    def __init__(self, name, backend, session):
        self.name, self.backend, self.session = name, backend, session
        self.dir = os.path.join(session, name)
        self.faults = []
        self.figures = []
        first = self.read_lines("first-line")
        last = self.read_lines("last-line")
        self.marks = self.read_lines("marks")
        self.sticks = []
        for i, (start, end) in enumerate(zip(first, last)):
            log = os.path.join(session, "kernel.log" if i == 0 else "kernel-%d.log" % (i + 1))
            self.sticks.append(read_kernel_part(log, int(start), int(end)))
        self.ready = read_ready(os.path.join(session, "kernel.log"))

    def read_lines(self, name):
        path = os.path.join(self.dir, name)
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [line.strip() for line in f if line.strip()]

    def text(self, name):
        path = os.path.join(self.dir, name)
        return open(path, errors="replace").read() if os.path.exists(path) else ""

    def fault(self, text):
        self.faults.append(text)

    def mark_time(self, name):
        """The stick's time of the case's mark NAME."""
        times = [r["time"] for r in self.sticks[0] if r["request"] == "mark"]
        if name not in self.marks or len(times) != len(self.marks):
            self.fault("no mark %r in the stick's log (marks %s)" % (name, self.marks))
            return None
        return times[self.marks.index(name)]

    def flight_file(self, name):
        """A file of the flight: a stopped flight's are in the output's stopped/."""
        stopped = os.path.join(self.dir, "flight", "stopped")
        folder = stopped if os.path.isdir(stopped) else os.path.join(self.dir, "flight")
        return os.path.join(folder, name)


def read_kernel_part(path, first, last):
    """The requests of lines FIRST to LAST (from 1) of a stick's log."""
    out = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if number < first or number > last:
                continue
            fields = parse_request(line)
            if fields is not None:
                out.append(fields)
    return out


def read_ready(path):
    """The fields of the stick's ready line: name, effects, axes..."""
    with open(path) as f:
        for line in f:
            if " ready " in line:
                return dict(w.split("=", 1) for w in shlex.split(line)[2:] if "=" in w)
    return {}


def playing_at(requests, moment):
    """The slots that play at MOMENT: played and neither stopped nor erased."""
    playing = set()
    for r in requests:
        if r["time"] > moment:
            break
        if r["request"] == "play":
            playing.add(r["id"])
        elif r["request"] in ("stop", "erase"):
            playing.discard(r["id"])
    return playing


def first_stop_after(requests, slot, moment):
    for r in requests:
        if r["time"] > moment and r["request"] in ("stop", "erase") and r["id"] == slot:
            return r["time"]
    return None


def left_on_device(requests):
    """The slots uploaded in these requests and never erased."""
    alive = set()
    for r in requests:
        if r["request"] == "upload" and r["new"] == "1":
            alive.add(r["id"])
        elif r["request"] == "erase":
            alive.discard(r["id"])
    return alive


def check_released(case):
    left = left_on_device(case.sticks[0])
    if left:
        case.fault("effects left on the device, never erased: slots %s" % ", ".join(sorted(left)))


def check_nothing_left(case):
    leftovers = case.text("leftovers").strip()
    if leftovers:
        case.fault("left behind after the tool ended: %s" % leftovers.replace("\n", "; "))
    problems = case.text("problems").strip()
    if problems:
        case.fault(problems.replace("\n", "; "))


def check_files(case, frames=None):
    """The files of the frames flown, and the plug-in released and unloaded last."""
    missing = [n for n in FILES if not os.path.exists(case.flight_file(n))]
    if missing:
        case.fault("the tool wrote no %s" % ", ".join(missing))
        return None
    events = read_events(case.flight_file("events.csv"))
    with open(case.flight_file("trace.csv")) as f:
        flown = sum(1 for _ in f) - 1
    if frames is not None and flown != frames:
        case.fault("trace.csv holds %d frames; the tool said it stopped after frame %d"
                   % (flown, frames))
    if not events or events[-1]["method"] != "IDirectInput8A::Release":
        case.fault("events.csv does not end with DirectInput released")
    log = open(case.flight_file("Haptiwing.log"), errors="replace").read().splitlines()
    if not log or "DLLKill( )" not in log[-1]:
        case.fault("the plug-in was not unloaded last (Haptiwing.log)")
    return flown


def check_told(case, headline):
    """The tool's headline for a lost or full stick, and its own exit status."""
    if headline not in case.text("stdout.txt"):
        case.fault("the summary does not say %r" % headline)
    status = case.text("status").strip()
    if status != "6":
        case.fault("the tool ended with status %s, not 6 (the stick lost or full)" % status)


def told_line(case, start):
    """The summary's line that starts with START, for the figures."""
    for line in case.text("stdout.txt").splitlines():
        if line.startswith(start):
            return line
    return "nothing"


def stopped_frame(case):
    for line in case.text("stderr.txt").splitlines():
        if "stopped after frame " in line:
            return int(line.split("stopped after frame ")[1].split(";")[0])
    case.fault("the tool did not say it stopped: %s" % case.text("stderr.txt").strip()[-300:])
    return None


# ---------------------------------------------------------------- the cases


def check_signal(case, departures):
    """A hang-up or termination: every effect stopped within a second, the
    files of the frames flown written, nothing left behind."""
    moment = case.mark_time("signal")
    if moment is None:
        return
    requests = case.sticks[0]
    playing = playing_at(requests, moment)
    if not playing:
        case.fault("nothing played on the stick when the signal came")
    stops = {slot: first_stop_after(requests, slot, moment) for slot in playing}
    never = sorted(slot for slot, t in stops.items() if t is None)
    if never:
        case.fault("never stopped after the signal: slots %s" % ", ".join(never))
    elif playing:
        last = max(stops.values()) - moment
        case.figures.append("%d effects playing, the last stopped %.2f s after the signal"
                            % (len(playing), last))
        if last > STOP_WITHIN:
            case.fault("the last effect stopped %.2f s after the signal (at most %.1f s)"
                       % (last, STOP_WITHIN))
    check_released(case)
    if not os.path.isdir(os.path.join(case.dir, "flight", "stopped")):
        case.fault("the tool did not write its files as a stopped flight's (flight/stopped/)")
    frames = None
    if case.name == "sigterm":
        status = case.text("status").strip()
        if status != "5":
            case.fault("the launcher ended with status %s, not 5 (stopped)" % status)
        frames = stopped_frame(case)
    flown = check_files(case, frames)
    if flown is not None:
        case.figures.append("%d frames flown and written" % flown)
    check_nothing_left(case)


def check_killed(case, departures):
    """A killed tool: its effects play on until the Wine session ends."""
    killed, ended = case.mark_time("signal"), case.mark_time("session-end")
    if killed is None or ended is None:
        return
    requests = case.sticks[0]
    playing = playing_at(requests, killed)
    if not playing:
        case.fault("nothing played on the stick when the tool was killed")
        return
    early = sorted(s for s in playing if (first_stop_after(requests, s, killed) or ended) < ended)
    seen = not early and ended - killed >= STAYS_FOR
    departures.judge(case, "killed-forces-stay", seen,
                     "slots %s stopped before the session ended" % ", ".join(early))
    stops = [first_stop_after(requests, s, ended) for s in playing]
    if None in stops:
        case.fault("%d of %d effects still play after the Wine session ended"
                   % (stops.count(None), len(playing)))
    else:
        case.figures.append("%d effects played on %.1f s after the kill, until the session"
                            " ended; the last stopped %.2f s after that"
                            % (len(playing), ended - killed, max(stops) - ended))
    check_released(case)


def created_in_order(events):
    """The plug-in's effects in the order of their CreateEffect calls, each
    with its creation's answer."""
    return [(row["effect"], row["result"].split()[0]) for row in events
            if row["method"].endswith("::CreateEffect") and row["effect"]]


def first_refusal(events, name):
    """The first failing answer to a call on the effect NAME, or None."""
    for row in events:
        if row["effect"] == name and row["result"].startswith("0x8"):
            return row["method"].split("::")[-1], row["result"].split()[0]
    return None


def check_slots(case, departures):
    """Too little effect memory: the effects take the slots in the order of
    their creation; the first ones that fit are never refused, every one after
    them that the flight plays is refused with the same answer (on evdev at
    its creation, on SDL at its Start: rows), and nothing is left on the device."""
    memory = int(case.ready.get("effects", 0))
    room = memory - BUS_OWN_EFFECT[case.backend]
    uploads = sum(1 for r in case.sticks[0] if r["request"] == "upload" and r["new"] == "1")
    if not os.path.exists(case.flight_file("events.csv")):
        case.fault("the tool wrote no events.csv: %s" % case.text("stderr.txt").strip()[-300:])
        return
    events = read_events(case.flight_file("events.csv"))
    effects = [name for name, _ in created_in_order(events)]
    fitted = [(n, first_refusal(events, n)) for n in effects[:room]]
    beyond = [(n, first_refusal(events, n)) for n in effects[room:]]
    refused = [(n, r) for n, r in beyond if r is not None]
    calls = sorted({r[0] for _, r in refused})
    answers = sorted({r[1] for _, r in refused})
    case.figures.append("%d slots (%d for the plug-in), %d effects uploaded; the first %d of %d"
                        " effects fit; %s refused at %s with %s"
                        % (memory, room, uploads, len(fitted), len(effects),
                           ", ".join(n for n, _ in refused) or "none", "/".join(calls),
                           ", ".join(answers)))
    if uploads != room:
        case.fault("%d effects uploaded into %d free slots" % (uploads, room))
    if any(r is not None for _, r in fitted):
        case.fault("effects refused before the memory was full: %s" % fitted)
    if not refused:
        case.fault("no effect beyond the %d that fit was refused (the flight played none?)" % room)
    if len(answers) > 1:
        case.fault("the refusals differ: %s" % answers)
    check_told(case, "The stick accepted %d effects and refused the rest: its effect memory is"
                     " probably full" % room)
    departures.judge(case, "full-memory-inputlost", answers == ["0x8007001E"],
                     "the refusals answered %s" % answers)
    departures.judge(case, "full-memory-start-refused", calls == ["Start"],
                     "the refusals came at %s" % calls)
    check_released(case)
    check_nothing_left(case)


def check_unplug(case, departures):
    """The stick unplugged mid-flight: from the next frame on, every call on
    the device fails with a lost or not-acquired answer (on SDL none does
    until the plug-in ends: a row); the tool flies on to the end."""
    requests = case.sticks[0]
    gone = [r["time"] for r in requests if r["request"] == "end"]
    plays = [r["time"] for r in requests if r["request"] == "play"]
    if not gone or not plays:
        case.fault("the stick's log has no play or no end")
        return
    if check_files(case) is None:
        return
    events = read_events(case.flight_file("events.csv"))
    # The first Start reaches the stick at once: it ties the two clocks.
    first_start = next(float(r["time"]) for r in events if r["method"].endswith("::Start"))
    unplugged = gone[0] - plays[0] + first_start
    device = [r for r in events if not r["method"].startswith("IDirectInput8A::")
              and not r["method"].endswith("::Release") and float(r["time"]) > unplugged]
    flying = [r for r in device if r["stage"] == "frame"]
    ending = [r for r in device if r["stage"] != "frame"]
    failing = [i for i, r in enumerate(flying) if r["result"].split()[0] in LOST_ANSWERS]
    end_answers = sorted({r["result"] for r in ending})
    case.figures.append("unplugged at %.2f s of the flight; %d calls in the frames after it, %d"
                        " failing; the plug-in's end answered %s"
                        % (unplugged, len(flying), len(failing), ", ".join(end_answers)))
    # The calls in flight while the device goes may fail; the row is about the
    # frames after that.
    settled = [r for r in flying if float(r["time"]) > unplugged + UNPLUG_SETTLES]
    seen = bool(settled) and all(r["result"].split()[0] not in LOST_ANSWERS for r in settled) \
        and all(r["result"].split()[0] in LOST_ANSWERS for r in ending
                if r["method"].endswith("::Stop"))
    check_told(case, "The stick stopped answering at ")
    case.figures.append("the tool: %s" % told_line(case, "The stick stopped answering"))
    departures.judge(case, "unplug-unnoticed", seen,
                     "%d of the %d calls after the unplug failed" % (len(failing), len(flying)))
    if not departures.applies("unplug-unnoticed"):
        if not failing:
            case.fault("no call failed after the stick was unplugged at %.1f s" % unplugged)
            return
        first = flying[failing[0]]
        other = [r for r in flying[failing[0]:] if r["result"].split()[0] not in LOST_ANSWERS]
        case.figures.append("every call fails from %s s (frame %s) on" % (first["time"],
                                                                        first["frame"]))
        if other:
            case.fault("after the first failure, %d calls answered otherwise, first %s %s"
                       % (len(other), other[0]["method"], other[0]["result"]))
    check_nothing_left(case)


def x_share(request):
    """How much of a one-axis force acts along X: |sin| of its direction."""
    return abs(math.sin(int(request["direction"]) * 2 * math.pi / 65536))


def felt_on_x(request):
    kind = request["type"]
    if kind in ("spring", "damper", "inertia"):
        saturation, _, coefficient = (int(v) for v in request["x"].split(",")[:3])
        return saturation != 0 and coefficient != 0
    strength = {"constant": ("level",), "ramp": ("start", "end")}.get(kind, ("magnitude",))
    return any(abs(int(request[k])) > 2 for k in strength) and x_share(request) >= 0.5


# Where the effects meant for Y go on a stick with the X axis alone, by the
# rows that say so: each is judged on the effects it names.
ONE_AXIS_ROWS = {
    "one-axis-conditions-on-x": (("y_spring", "y_damper", "y_inertia"), True),
    "one-axis-y-forces-lost": (("pitch_push", "touchdown"), False),
    "one-axis-y-forces-on-x": (("pitch_push", "touchdown"), True),
    "one-axis-ramp-lost": (("gear_lock",), False),
}
# What the tool's one-axis line says of each of those rows, when the row was
# seen: the pilot is told what the stick received.
ONE_AXIS_TOLD = {
    "one-axis-conditions-on-x": "the Y springs, dampers and inertia are felt on X",
    "one-axis-y-forces-lost": "the pitch push and the touchdown jolt keep their Y direction",
    "one-axis-y-forces-on-x": "and the pitch push (sent at 295 degrees, mostly on X) and the "
                              "touchdown jolt too",
    "one-axis-ramp-lost": "the gear-lock knock goes to Y",
}
ONE_AXIS_LINE = "The stick has only one actuated axis (X): on Wine's %s backend "


def check_one_axis(case, departures):
    """A stick with the X axis alone: every effect arrives; each effect meant
    for X acts on X, and where each one meant for Y goes is a row."""
    if case.ready.get("axes") != "1":
        case.fault("the stick is not a one-axis stick: %s" % case.ready)
    if check_files(case) is None:
        return
    events = read_events(case.flight_file("events.csv"))
    effects = [name for name, created in created_in_order(events) if created == "0x00000000"]
    uploads = [r for r in case.sticks[0] if r["request"] == "upload"]
    slots = [r["id"] for r in uploads if r["new"] == "1"]
    if len(slots) != len(effects):
        case.fault("%d effects reached the stick for %d created" % (len(slots), len(effects)))
    owner = dict(zip(slots, effects))
    felt = {}
    for r in uploads:
        name = owner.get(r["id"])
        if name is not None and felt_on_x(r):
            felt.setdefault(name, r)
    explained = set()
    for rule, (names, on_x) in ONE_AXIS_ROWS.items():
        seen = all((name in felt) == on_x for name in names)
        departures.judge(case, rule, seen, "%s %s on X" % (
            ", ".join(names), "are not all" if on_x else "act"))
        if departures.applies(rule):
            explained.update(names)
    for name in effects:
        axis = EFFECTS[name][2]
        if name not in felt and name not in explained and axis in ("x", 0):
            case.fault("%s (meant for X) never acts on X" % name)
    case.figures.append("felt on X: %s; not felt: %s" % (
        ", ".join(describe_on_x(felt[n]) % n for n in effects if n in felt),
        ", ".join(n for n in effects if n not in felt) or "none"))
    # What the tool tells the pilot, beside what the stick received.
    told = told_line(case, "The stick has only one actuated axis")
    case.figures.append("the tool: %s" % told)
    backend = {"evdev": "evdev", "sdl": "SDL"}[case.backend]
    if not told.startswith(ONE_AXIS_LINE % backend):
        case.fault("the tool's one-axis line does not name the %s backend" % backend)
    for rule, words in ONE_AXIS_TOLD.items():
        if departures.applies(rule) and words not in told:
            case.fault("the tool's one-axis line does not say what %s measured: %s"
                       % (rule, words))
    check_released(case)
    check_nothing_left(case)


def describe_on_x(request):
    if request["type"] in ("spring", "damper", "inertia"):
        return "%s"
    return "%%s (%.0f %%%%)" % (100 * x_share(request))


def check_two_sticks(case, departures):
    """Two sticks: the plug-in flies one, the other gets nothing."""
    used = [i for i, stick in enumerate(case.sticks)
            if any(r["request"] in ("upload", "play") for r in stick)]
    names = []
    for i in range(len(case.sticks)):
        names.append(read_ready(os.path.join(
            case.session, "kernel.log" if i == 0 else "kernel-%d.log" % (i + 1))).get("name", "?"))
    if len(case.sticks) != 2 or len(used) != 1:
        case.fault("%d sticks, %d of them got effects" % (len(case.sticks), len(used)))
        return
    log = open(case.flight_file("Haptiwing.log"), errors="replace").read()
    flown = names[used[0]].strip('"')
    if flown not in log:
        case.fault("Haptiwing.log does not name the stick that got the effects (%s)" % flown)
    case.figures.append("the plug-in flew %s (plugged in %s); %s got nothing"
                        % (flown, ("first", "second")[used[0]], names[1 - used[0]]))
    check_released(case)
    check_nothing_left(case)


CASES = {
    "sighup": check_signal,
    "sigterm": check_signal,
    "killed": check_killed,
    "slots": check_slots,
    "unplug": check_unplug,
    "one-axis": check_one_axis,
    "two-sticks": check_two_sticks,
}


class Departures:
    """The rows of departures.csv that the bad days judge."""

    def __init__(self, path, backend, seen_path):
        self.rows = {}
        if path:
            with open(path, newline="") as f:
                self.rows = {row["id"]: row for row in csv.DictReader(f)}
        self.backend, self.seen_path = backend, seen_path

    def applies(self, rule):
        row = self.rows.get(rule)
        return row is not None and row["backend"] in (self.backend, "both")

    def judge(self, case, rule, seen, otherwise):
        """A row listed for the backend must be seen; one seen must be listed."""
        row = self.rows.get(rule)
        listed = self.applies(rule)
        if listed and not seen:
            case.fault("departure %s is no longer seen (Wine changed?): %s; %s"
                       % (rule, row["departure"], otherwise))
        elif seen and not listed:
            case.fault("departure %s is seen on %s and listed for %s only"
                       % (rule, self.backend, row["backend"] if row else "no backend"))
        elif seen and self.seen_path:
            with open(self.seen_path, "a") as f:
                f.write("%s,%s\n" % (self.backend, rule))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--backend", required=True, choices=("evdev", "sdl"))
    parser.add_argument("--session", required=True)
    parser.add_argument("--departures")
    parser.add_argument("--seen", help="appends backend,id for each departure seen")
    args = parser.parse_args()
    label = "%s %s" % (os.path.basename(os.path.normpath(args.session)), args.case)
    if not os.path.exists(os.path.join(args.session, args.case, "last-line")):
        print("%s: the case did not run (no %s/%s/last-line)" % (label, args.session, args.case))
        return 1
    case = Case(args.case, args.backend, args.session)
    try:
        CASES[args.case](case, Departures(args.departures, args.backend, args.seen))
    except (OSError, ValueError, KeyError, StopIteration) as error:
        case.fault("its files cannot be read: %r" % error)
    print("%s: %s%s" % (label, "FAILED" if case.faults else "passed",
                        ": " + "; ".join(case.figures) if case.figures else ""))
    for fault in case.faults:
        print("  " + fault)
    return 1 if case.faults else 0


if __name__ == "__main__":
    sys.exit(main())
