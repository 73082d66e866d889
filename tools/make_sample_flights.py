#!/usr/bin/env python3
# Writes the sample flights of samples/flights/ (run from that folder). They are
# kept in the repository; this is how they were made, to change them.
import math
HEADER = "time,air_speed,vertical_speed,pitch,heading,roll,on_ground,gear_up,gear_down,flaps,ground,event,phase"
def toward(v, t, step):
    return min(v + step, t) if v < t else max(v - step, t)

def fly(legs, fps, comments):
    rows = []
    s = vs = p = r = h = 0.0
    gear = 0.0
    n = 0
    for leg in legs:
        name, secs, speed, srate, vst, pt, rt, ground, flaps, surf = leg[:10]
        opts = leg[10] if len(leg) > 10 else {}
        frames = int(round(secs * fps))
        for i in range(frames):
            dt = 1.0 / fps
            s = toward(s, speed, srate * dt)
            vs = 0.0 if ground else toward(vs, vst, 1.0 * dt)
            p = toward(p, pt, 0.06 * dt)
            r = toward(r, rt, 0.2 * dt)
            if not ground and s > 3.6:
                h += 9.81 * r / (s / 3.6) * dt
            g = opts.get("gear")
            transit = opts.get("gear_secs", 6.0)
            if g == "up": gear = toward(gear, 1.0, dt / transit)
            if g == "down": gear = toward(gear, 0.0, dt / transit)
            jitter = opts.get("jitter", 0.0)
            sp = s + (jitter * math.sin(n * 0.7) if jitter else 0.0)
            n += 1
            ev = opts.get("event", "") if i == 0 else ""
            rows.append("%.2f,%.2f,%.2f,%.4f,%.4f,%.4f,%d,%d,%d,%d,%d,%s,%s" % (
                n / fps, max(sp, 0.0), vs, p, h, r, 1 if ground else 0,
                1 if gear >= 1.0 else 0, 1 if gear <= 0.0 else 0, flaps, surf, ev, name))
    return "".join("# %s\n" % c for c in comments) + HEADER + "\n" + "\n".join(rows) + "\n"

touch = [
    ("holding point", 2, 0, 5, 0, 0, 0, True, 1, 1),
    ("take-off roll", 18, 140, 8, 0, 0, 0, True, 1, 1),
    ("climb", 15, 150, 2, 3.0, 0.12, 0, False, 1, 1, {"gear": "up"}),
    ("crosswind turn", 12, 160, 2, 1.0, 0.08, -0.4, False, 0, 1),
    ("downwind", 10, 160, 2, 0, 0.03, 0, False, 0, 1),
    ("base turn", 12, 140, 2, -2.0, 0.0, -0.4, False, 2, 1, {"gear": "down"}),
    ("final", 15, 120, 2, -3.0, -0.02, 0, False, 3, 1),
    ("flare", 3, 104, 5, -1.2, 0.08, 0, False, 3, 1),
    ("touch and go", 8, 130, 5, 0, 0.0, 0, True, 1, 1),
    ("second take-off", 10, 150, 3, 3.0, 0.12, 0, False, 1, 1),
    ("pattern", 20, 140, 2, -2.5, -0.02, 0.2, False, 3, 1),
    ("flare again", 3, 102, 5, -2.0, 0.08, 0, False, 3, 1),
    ("firm landing", 12, 20, 6, 0, 0.0, 0, True, 0, 1),
]
lost = [
    ("cruise", 8, 180, 40, 0, 0.03, 0, False, 0, 1),
    ("aircraft reference lost", 4, 180, 2, 0, 0.03, 0.3, False, 0, 1, {"event": "aircraft-lost"}),
    ("paused in the air", 4, 180, 2, 0, 0.03, 0.3, False, 0, 1, {"event": "pause"}),
    ("flying again", 8, 170, 2, -1.0, 0.0, 0, False, 1, 1, {"event": "resume"}),
    ("situation ended", 2, 170, 2, 0, 0.0, 0, False, 1, 1, {"event": "end-situation"}),
    ("new situation", 6, 170, 2, 0, 0.0, 0, False, 1, 1, {"event": "start-situation"}),
]
taxi = [
    ("parked", 2, 0, 5, 0, 0, 0, True, 0, 1),
    ("asphalt", 10, 25, 4, 0, 0, 0, True, 0, 1, {"jitter": 2.0}),
    ("grass", 10, 20, 3, 0, 0, 0, True, 0, 4, {"jitter": 3.0}),
    ("gravel", 8, 15, 3, 0, 0, 0, True, 0, 5, {"jitter": 3.0}),
    ("slowing down", 6, 3, 4, 0, 0, 0, True, 0, 1),
]
quick = [
    ("parked", 1, 0, 5, 0, 0, 0, True, 0, 1),
    ("taxi on asphalt", 4, 25, 8, 0, 0, 0, True, 0, 1, {"jitter": 2.0}),
    ("taxi on grass", 4, 20, 4, 0, 0, 0, True, 0, 4, {"jitter": 3.0}),
    ("take-off roll", 5, 140, 30, 0, 0, 0, True, 1, 1),
    ("climb and gear up", 4, 150, 4, 3.0, 0.12, 0, False, 1, 1, {"gear": "up", "gear_secs": 2.0}),
    ("paused", 2, 145, 4, 0.5, 0.08, 0, False, 1, 1, {"event": "pause"}),
    ("turn", 3, 140, 4, 0.5, 0.05, -0.4, False, 1, 1, {"event": "resume"}),
    ("gear down", 3, 125, 6, 0, 0.03, 0, False, 1, 1, {"gear": "down", "gear_secs": 2.0}),
    ("slow flight into the buffet", 4, 110, 6, -1.0, 0.1, 0, False, 1, 1),
    ("touchdown", 2, 105, 3, -2.0, 0.05, 0, False, 1, 1),
    ("rollout", 3, 20, 30, 0, 0.0, 0, True, 1, 1),
]
open("quick-circuit.csv", "w").write(fly(quick, 10, [
    "A short circuit for a real stick, flown in real time (35 s, 10 frames per",
    "second): taxi on asphalt and grass, take-off, gear up, a pause, gear down,",
    "slow flight into the buffet, touchdown. Format: docs/flight-format.md"]))
open("touch-and-go.csv", "w").write(fly(touch, 20, [
    "A touch-and-go and a firmer full-stop landing, 20 frames per second.",
    "The gear goes up after the first take-off and down on base.",
    "Format: docs/flight-format.md"]))
open("lost-aircraft.csv", "w").write(fly(lost, 20, [
    "The host's events in flight: the aircraft reference lost (the plug-in",
    "reloads the aircraft's profile), a pause, the end of the situation and",
    "a new one. Format: docs/flight-format.md"]))
open("gusty-taxi.csv", "w").write(fly(taxi, 30, [
    "Taxiing over asphalt, grass and gravel with an unsteady speed: the rumble",
    "doubles on surface kinds above 2. Format: docs/flight-format.md"]))
