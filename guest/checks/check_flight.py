#!/usr/bin/env python3
"""Checks what reached the virtual stick's kernel device against what the
plug-in asked of DirectInput.

  check_flight.py --backend evdev|sdl --expected events.csv --kernel kernel.log
                  [--real events.csv] [--probe probe.log] [--departures departures.csv]

--expected is the flight flown with the simulated stick; it gives, call by call,
the request that must reach the kernel (kind, scaled levels, times, plays,
stops, erasures, gain). --real is the same flight's events.csv from the system's
DirectInput: its results must be the simulated ones. Wine's known departures
are the rows of departures.csv; each row that applies to the backend is a rule
here. The check passes when every request matches with all the backend's rules
applied and each rule is needed (the flight without it does not match), so a
row that Wine stops doing, or a departure that is in no row, fails by name.
docs/guest.md describes the model.
"""
import argparse
import csv
import sys

# The effect set: kind, and the axis of a one-axis effect or the polar
# direction (hundredths of a degree) of a two-axis one.
EFFECTS = {
    "taxi": ("periodic", "sine", "x"),
    "touchdown": ("ramp", None, "y"),
    "gear_move": ("periodic", "sine", "x"),
    "x_damper": ("damper", None, 0),
    "y_damper": ("damper", None, 9000),
    "x_inertia": ("inertia", None, 0),
    "y_inertia": ("inertia", None, 9000),
    "x_spring": ("spring", None, 0),
    "y_spring": ("spring", None, 9000),
    "gear_lock": ("ramp", None, "x"),
    "roll_push": ("constant", None, "x"),
    "pitch_push": ("constant", None, "y"),
    "buffet": ("periodic", "saw_up", "x"),
}
CONDITIONS = ("spring", "damper", "inertia")
INFINITE = 0xFFFFFFFF
KERNEL_INFINITE_COUNT = 2**31 - 1
LEVEL_TOLERANCE = 2  # Wine rounds levels to the nearest of its own scale
DIERR_INPUTLOST = "0x8007001E"
# Rows that a flight cannot show: the bad days judge them (check_bad_day.py).
JUDGED_BY_BAD_DAYS = {"killed-forces-stay", "unplug-unnoticed", "one-axis-conditions-on-x",
                      "one-axis-y-forces-lost", "one-axis-y-forces-on-x", "one-axis-ramp-lost",
                      "full-memory-inputlost", "full-memory-start-refused"}


def level(value):
    """A DirectInput level (-10000..10000) in the kernel's signed 16 bits."""
    return int(value * 32767 / 10000)


def saturation(value):
    """A DirectInput saturation or dead band (0..10000) in the kernel's 16 bits."""
    return int(value * 65535 / 10000)


def milliseconds(us):
    return 0 if us == INFINITE else us // 1000


def axis_of_direction(direction):
    """The axis a kernel direction points along (either sense)."""
    folded = direction % 0x8000
    return "x" if abs(folded - 0x4000) < 0x1000 else "y"


# ---------------------------------------------------------------- the calls


def parse_details(text):
    """The numbers of an events.csv details field, by their names."""
    words = text.split()
    out = {}
    i = 0
    while i < len(words):
        word = words[i]
        if word == "ramp" and i + 3 < len(words):
            out["ramp_start"], out["ramp_end"] = int(words[i + 1]), int(words[i + 3])
            i += 4
            continue
        if word in ("start", "dead") and i + 2 < len(words):
            name = {"start": "start_delay", "dead": "dead_band"}[word]
            out[name] = int(words[i + 2])
            i += 3
            continue
        if i + 1 < len(words):
            value = words[i + 1]
            if value == "infinite":
                out[word] = INFINITE
            elif value.startswith("0x"):
                out[word] = int(value, 16)
            else:
                try:
                    out[word] = int(value)
                except ValueError:
                    pass
        i += 2
    return out


def read_events(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


class EffectModel:
    """What one effect holds, as the plug-in set it through DirectInput."""

    def __init__(self, name):
        self.name = name
        self.kind, self.waveform, self.axis = EFFECTS[name]
        self.values = {}
        self.x_record = None
        self.y_record = None
        self.one_record = False  # the last change sent the first condition block alone

    def apply(self, details, creating, rules):
        self.values.update(details)
        if self.kind not in CONDITIONS:
            return
        record = (
            saturation(self.values.get("saturation", 0)),
            saturation(self.values.get("saturation", 0)),
            level(self.values.get("coefficient", 0)),
            level(self.values.get("coefficient", 0)),
            saturation(self.values.get("dead_band", 0)),
            0,
        )
        if creating:
            self.one_record = False
        elif details.get("flags") == 0x100:  # a magnitude change sends the first block alone
            self.one_record = True
        if not self.one_record:
            self.x_record = self.y_record = record
        else:
            # One condition block acts along the effect's polar direction:
            # 0 is north, the Y axis; 9000 is east, the X axis.
            along_y = self.axis == 0 and "condition-first-axis" not in rules
            if along_y:
                self.y_record = record
            else:
                self.x_record = record

    def upload(self, rules):
        v = self.values
        state = {"type": self.kind, "delay": milliseconds(v.get("start_delay", 0))}
        duration = v.get("duration", INFINITE)
        state["length"] = milliseconds(duration)
        if self.kind == "periodic":
            state.update(waveform=self.waveform, magnitude=level(v.get("magnitude", 0)),
                         period=v.get("period", 0) // 1000, offset=0)
        elif self.kind == "ramp":
            state.update(start=level(v.get("ramp_start", 0)), end=level(v.get("ramp_end", 0)))
        elif self.kind == "constant":
            state.update(level=level(v.get("magnitude", 0)))
        else:
            state.update(x=self.x_record, y=self.y_record)
        if self.kind not in CONDITIONS:
            state["axis"] = arriving_axis(self, rules)
        return ("upload", state)


def arriving_axis(effect, rules):
    axis = effect.axis
    if axis == "y" and "y-axis-on-x" in rules:
        return "x"
    if axis == "y" and effect.kind == "constant" and "y-constant-on-x" in rules:
        return "x"
    if effect.kind == "ramp" and "ramp-on-y" in rules:
        return "y"
    return axis


def expected_requests(events, rules):
    """Per effect, the requests the calls must give; and the gains and autocentre."""
    effects = {}
    sequences = {}
    order = []
    playing = {}
    gains = []
    autocenter = []
    for row in events:
        method = row["method"].split("::")[-1]
        name = row["effect"]
        details = parse_details(row["details"])
        ok = not row["result"].startswith("0x8")
        if method == "SetProperty" and ok and details.get("property") == 7:
            gains.append(saturation(details["data"]))
        elif method == "SetProperty" and ok and details.get("property") == 9:
            autocenter.append(saturation(details["data"]))
        elif method == "CreateEffect" and ok:
            effect = effects[name] = EffectModel(name)
            effect.apply(details, True, rules)
            sequences[name] = [effect.upload(rules)]
            order.append(name)
        elif name not in effects:
            continue
        elif method == "SetParameters" and ok:
            effects[name].apply(details, False, rules)
            sequences[name].append(effects[name].upload(rules))
        elif method == "Start" and ok:
            count = details.get("iterations", 1)
            if count == INFINITE:
                count = 255 if "infinite-as-255" in rules else KERNEL_INFINITE_COUNT
            sequences[name].append(("play", count))
            playing[name] = count
        elif method == "Stop":
            sequences[name].append(("stop",))
            playing.pop(name, None)
        elif method == "Release":
            sequences[name].append(("erase",))
            playing.pop(name, None)
    return order, sequences, gains, autocenter, playing


def expected_with_pauses(events, rules):
    """The per-effect requests, with what a pause and a continue must do."""
    if "pause-not-sent" in rules:
        return expected_requests(events, rules)
    # A paused device stops what plays; continuing plays it again.
    augmented = []
    playing = {}
    paused = {}
    for row in events:
        method = row["method"].split("::")[-1]
        details = parse_details(row["details"])
        ok = not row["result"].startswith("0x8")
        if method == "SendForceFeedbackCommand" and details.get("flags") == 4:
            for name in playing:
                augmented.append(dict(row, method="Stop", effect=name, details="", result="0x0"))
            paused = dict(playing)
        elif method == "SendForceFeedbackCommand" and details.get("flags") == 8:
            for name, details_text in paused.items():
                augmented.append(dict(row, method="Start", effect=name, details=details_text,
                                      result="0x0"))
            paused = {}
        augmented.append(row)
        if method == "Start" and ok:
            playing[row["effect"]] = row["details"]
        elif method in ("Stop", "Release"):
            playing.pop(row["effect"], None)
    return expected_requests(augmented, rules)


# ---------------------------------------------------------------- the kernel


def parse_request(line):
    """One line of a stick's log as its request, time and key=value fields;
    None for a line that holds no request."""
    words = line.split()
    if len(words) < 2:
        return None
    fields = {"request": words[1], "time": float(words[0])}
    for word in words[2:]:
        if "=" in word:
            key, value = word.split("=", 1)
            fields[key] = value
    return fields


def read_kernel(path):
    """The requests of the stick's log up to its first mark, and those after it."""
    flight, after = [], []
    target = flight
    with open(path) as f:
        for line in f:
            fields = parse_request(line)
            if fields is None:
                continue
            if fields["request"] == "mark":
                target = after
                continue
            target.append(fields)
    return flight, after


def kernel_state(request):
    state = {"type": request["type"], "delay": int(request["delay"]),
             "length": int(request["length"])}
    kind = request["type"]
    if kind == "periodic":
        state.update(waveform=request["waveform"], magnitude=int(request["magnitude"]),
                     period=int(request["period"]), offset=int(request["offset"]))
    elif kind == "ramp":
        state.update(start=int(request["start"]), end=int(request["end"]))
    elif kind == "constant":
        state.update(level=int(request["level"]))
    else:
        state.update(x=tuple(int(v) for v in request["x"].split(",")),
                     y=tuple(int(v) for v in request["y"].split(",")))
    if kind not in CONDITIONS:
        state["axis"] = axis_of_direction(int(request["direction"]))
    return state


def kernel_requests(requests, order, rules):
    """Per effect of the plug-in, its requests; the gains; the autocentre values."""
    gains = [int(r["value"]) for r in requests if r["request"] == "gain"]
    autocenter = [int(r["value"]) for r in requests if r["request"] == "autocenter"]
    first_gain = next((i for i, r in enumerate(requests) if r["request"] == "gain"), 0)
    owners = {}
    created = 0
    sequences = {name: [] for name in order}
    stops = 0
    for i, r in enumerate(requests):
        if r["request"] == "upload" and r["new"] == "1":
            if "bus-own-effect" in rules and i < first_gain:
                continue
            if created < len(order):
                owners[r["id"]] = order[created]
            created += 1
        name = owners.get(r.get("id"))
        if name is None:
            continue
        if r["request"] == "upload":
            sequences[name].append(("upload", kernel_state(r)))
        elif r["request"] == "play":
            sequences[name].append(("play", int(r["count"])))
        elif r["request"] == "stop":
            sequences[name].append(("stop",))
            stops += 1
        elif r["request"] == "erase":
            sequences[name].append(("erase",))
    return sequences, gains, autocenter, stops, created


# ---------------------------------------------------------------- comparing


def same(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == "play":
        return a[1] == b[1]
    if a[0] != "upload":
        return True
    sa, sb = a[1], b[1]
    if sa.keys() != sb.keys():
        return False
    for key in sa:
        va, vb = sa[key], sb[key]
        if isinstance(va, tuple):
            if va is None or vb is None or any(abs(p - q) > LEVEL_TOLERANCE
                                               for p, q in zip(va, vb)):
                return False
        elif isinstance(va, int):
            if abs(va - vb) > LEVEL_TOLERANCE:
                return False
        elif va != vb:
            return False
    return True


def normalise(sequence):
    """Drops what changes nothing on a device: a stop of an effect that does not
    play, an upload equal to the one before."""
    out = []
    is_playing = False
    last_upload = None
    for item in sequence:
        if item[0] == "stop":
            if not is_playing:
                continue
            is_playing = False
        elif item[0] == "play":
            is_playing = True
        elif item[0] == "erase":
            is_playing = False
        elif item[0] == "upload":
            if last_upload is not None and same(item, last_upload):
                continue
            last_upload = item
        out.append(item)
    return out


def describe(item):
    if item is None:
        return "nothing"
    if item[0] == "upload":
        return "upload " + " ".join("%s=%s" % kv for kv in sorted(item[1].items()))
    return " ".join(str(part) for part in item)


def compare(events, requests, probe, real, backend, rules):
    """The faults of the flight under these rules, one text each."""
    faults = []
    order, expected, gains, autocenter, _ = expected_with_pauses(events, rules)
    actual, got_gains, got_autocenter, stops, created = kernel_requests(requests, order, rules)
    if created != len(order):
        faults.append("%d effects reached the kernel for %d created" % (created, len(order)))
    for name in order:
        want, got = normalise(expected[name]), normalise(actual[name])
        for i in range(max(len(want), len(got))):
            w = want[i] if i < len(want) else None
            g = got[i] if i < len(got) else None
            if w is None or g is None or not same(w, g):
                faults.append("%s, request %d: expected %s; the kernel got %s"
                              % (name, i + 1, describe(w), describe(g)))
                break
    if "gain-extra" in rules:
        extra = list(got_gains)
        for g in gains:
            if g in extra:
                extra.remove(g)
            else:
                faults.append("gain %d did not reach the kernel" % g)
        if not extra or any(g != 65535 and g not in gains for g in extra):
            faults.append("gains %s for %s asked" % (got_gains, gains))
    elif got_gains != gains:
        faults.append("gains %s for %s asked" % (got_gains, gains))
    wanted_autocenter = [] if "autocenter-not-sent" in rules else autocenter
    if got_autocenter != wanted_autocenter:
        faults.append("autocentre %s for %s" % (got_autocenter, wanted_autocenter))
    raw_stops = sum(1 for seq in expected.values() for item in seq if item[0] == "stop")
    if ("stop-repeated" in rules) != (stops > raw_stops):
        faults.append("%d stop requests for %d stops" % (stops, raw_stops))
    if probe is not None:
        states = [int(line.split()[-1], 16) for line in probe
                  if line.startswith("GetForceFeedbackState")]
        on = any(state & 0x10 for state in states)
        if not states or on == ("actuators-never-on" in rules):
            faults.append("the probe read the force-feedback states %s"
                          % ", ".join("0x%X" % s for s in states))
    if real is not None:
        faults.extend(compare_results(events, real, rules))
    return faults


def compare_results(events, real, rules):
    faults = []
    if len(real) != len(events):
        faults.append("%d DirectInput calls on the system for %d simulated"
                      % (len(real), len(events)))
    inputlost = False
    for i, (want, got) in enumerate(zip(events, real)):
        if (want["method"], want["effect"]) != (got["method"], got["effect"]):
            faults.append("call %d: %s %s on the system for %s %s simulated" % (
                i + 1, got["method"], got["effect"], want["method"], want["effect"]))
            break
        if want["result"] == got["result"]:
            continue
        flags = parse_details(got["details"]).get("flags")
        if (got["method"].endswith("SendForceFeedbackCommand") and flags in (4, 8)
                and got["result"].split()[0] == DIERR_INPUTLOST and "pause-inputlost" in rules):
            inputlost = True
            continue
        faults.append("call %d, %s %s: the system answered %s, the simulated stick %s"
                      % (i + 1, got["method"], got["effect"], got["result"], want["result"]))
    if "pause-inputlost" in rules and not inputlost:
        faults.append("no pause or continue answered DIERR_INPUTLOST")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--backend", required=True, choices=("evdev", "sdl"))
    parser.add_argument("--expected", required=True)
    parser.add_argument("--kernel", required=True)
    parser.add_argument("--real")
    parser.add_argument("--probe")
    parser.add_argument("--departures", required=True)
    parser.add_argument("--probe-only", action="store_true",
                        help="no flight flew: judge the probe's rows alone")
    parser.add_argument("--seen", help="appends backend,id for each departure seen")
    args = parser.parse_args()

    with open(args.departures, newline="") as f:
        table = list(csv.DictReader(f))
    rows = {row["id"]: row for row in table}
    rules = {row["id"] for row in table if row["backend"] in (args.backend, "both")
             and row["id"] not in JUDGED_BY_BAD_DAYS}
    events = read_events(args.expected)
    requests, _ = read_kernel(args.kernel)
    if args.probe_only:
        rules &= {"actuators-never-on"}
        events, requests = [], []
    probe = open(args.probe).read().splitlines() if args.probe else None
    real = read_events(args.real) if args.real else None

    failed = False
    faults = compare(events, requests, probe, real, args.backend, rules)
    if faults:
        failed = True
        print("%s: the kernel's requests do not match the plug-in's calls:" % args.backend)
        for fault in faults[:20]:
            print("  " + fault)
        # Name the row when one row's change explains the whole difference.
        for rule in sorted(rules):
            if not compare(events, requests, probe, real, args.backend, rules - {rule}):
                print("%s: departure %s is no longer seen (Wine changed?): %s"
                      % (args.backend, rule, rows[rule]["departure"]))
        for other in sorted(set(rows) - rules):
            if not compare(events, requests, probe, real, args.backend, rules | {other}):
                print("  this is departure %s, listed for %s only: %s"
                      % (other, rows[other]["backend"], rows[other]["departure"]))
    pauses = any(row["method"].endswith("SendForceFeedbackCommand")
                 and parse_details(row["details"]).get("flags") == 4 for row in events)
    # A row is judged only where the flight and the files given can show it.
    unjudged = set()
    if probe is None:
        unjudged.add("actuators-never-on")
    if real is None or not pauses:
        unjudged.add("pause-inputlost")
    if not pauses:
        unjudged.add("pause-not-sent")
    seen = []
    for rule in sorted(rules - unjudged):
        without = compare(events, requests, probe, real, args.backend, rules - {rule})
        if without:
            seen.append(rule)
        elif not faults:
            failed = True
            print("%s: departure %s is no longer seen (Wine changed?): %s"
                  % (args.backend, rule, rows[rule]["departure"]))
    if args.seen:
        with open(args.seen, "a") as f:
            for rule in seen:
                f.write("%s,%s\n" % (args.backend, rule))
    if not failed:
        print("%s: %d requests match the plug-in's %d calls; departures seen: %s"
              % (args.backend, len(requests), len(events), ", ".join(seen)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
