#!/usr/bin/env python3
"""Drives the replay report and the comparison page in headless Chromium
(Debian's chromium, chromium-driver and python3-selenium), as a pilot would:
goes to the touchdown and checks that it shows every frame there, reads the
cursor at a frame and checks every lane against trace.csv (each magnitude
after the device gain, here 30 %; each axis' sum as the sum of the levels
after the gain), hides a lane and shows it again, and reads both runs'
values on compare.html, each after its own gain (100 % and 60 %). Screenshots at
1400 and 420 px are left in RESULT_DIR for people to look at.

usage: report_browser.py HAPTIWING_SIM SOURCE_DIR RESULT_DIR
Exits 77 (skipped), saying why, where Chromium or its driver cannot run.
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
from decimal import Decimal

SKIP = 77


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select
except ImportError:
    skip("python3-selenium is not installed (scripts/setup.sh installs it)")

# The lanes of the flight values: the trace's column and how the page writes it.
VALUE_LANES = [("air_speed", 3, " km/h"), ("vertical_speed", 3, " m/s"), ("pitch", 5, " rad"),
               ("roll", 5, " rad"), ("on_ground", 0, ""), ("gear_up", 0, ""),
               ("gear_down", 0, ""), ("flaps", 0, ""), ("ground", 0, "")]

# What the hand feels along each stick axis: the constant pushes (and the
# conditions) add up, the periodic effects and ramps swing either side.
AXIS_SUMS = {"x_force": (["roll_push"], ["taxi", "gear_move", "gear_lock", "buffet"]),
             "y_force": (["pitch_push"], ["touchdown"]),
             "x_conditions": (["x_damper", "x_inertia", "x_spring"], []),
             "y_conditions": (["y_damper", "y_inertia", "y_spring"], [])}

failures = []


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what)
    if not condition:
        failures.append(what)


def start_browser():
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    driver = shutil.which("chromedriver")
    if not browser or not driver:
        skip("chromium or chromium-driver is not installed (scripts/setup.sh installs them)")
    options = Options()
    options.binary_location = browser
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                 "--disable-background-networking", "--disable-component-update",
                 "--host-resolver-rules=MAP * ~NOTFOUND", "--window-size=1400,1000"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    try:
        return webdriver.Chrome(service=Service(driver), options=options)
    except WebDriverException as error:
        skip("Chromium does not start here: " + str(error).splitlines()[0])


def fly(sim, work, *arguments):
    command = [sim, "fly", *arguments, "--quiet"]
    result = subprocess.run(command, cwd=work, capture_output=True, text=True)
    if result.returncode != 0:
        print(" ".join(command) + " failed:\n" + result.stderr)
        sys.exit(1)


def trace_rows(folder):
    with open(os.path.join(folder, "trace.csv"), newline="") as file:
        return {int(row["frame"]): row for row in csv.DictReader(file)}


def felt(row, effect, gain=10000):
    """An effect's level as the page shows it: its magnitude while it plays,
    as a share of full force after the device gain (exact to a millionth,
    then to two decimals as the page writes it)."""
    magnitude = int(row[effect + "_magnitude"]) if row[effect + "_plays"] == "1" else 0
    return "%.2f %%" % float(Decimal(magnitude) * Decimal(gain) / Decimal(1000000))


def felt_share(row, effect, gain):
    magnitude = int(row[effect + "_magnitude"]) if row[effect + "_plays"] == "1" else 0
    return Decimal(magnitude) * Decimal(gain) / Decimal(1000000)


def axis_sum(row, lane, gain):
    """An axis' sum as the page reads it: one value, or the band from the
    pushes less the swings to the pushes plus the swings, marked where it
    passes full force."""
    pushes, swings = AXIS_SUMS[lane]
    middle = sum(felt_share(row, e, gain) for e in pushes)
    swing = sum(abs(felt_share(row, e, gain)) for e in swings)
    low, high = float(middle - swing), float(middle + swing)
    text = "%.2f %%" % low if low == high else "%.2f \u2026 %.2f %%" % (low, high)
    return text + ("  clipped" if max(abs(low), abs(high)) > 100 else "")


def device_gain(out):
    """The gain the report says the plug-in set."""
    with open(os.path.join(out, "report.html")) as file:
        found = re.search(r"the plug-in set (\d+) of 10000", file.read())
    return int(found.group(1)) if found else 10000


def value_text(row, column, decimals, unit):
    return "%.*f%s" % (decimals, float(row[column]), unit)


def lane_values(page):
    values = {}
    for lane in page.find_elements(By.CSS_SELECTOR, ".chart-lane"):
        values[lane.get_attribute("data-lane")] = lane.find_element(
            By.CSS_SELECTOR, ".chart-lane-value").text
    return values


def go_to_event(page, label):
    events = Select(page.find_element(By.ID, "chart-event"))
    option = next(o for o in events.options if label in o.text)
    events.select_by_visible_text(option.text)
    return float(option.text.split(" s")[0])


def point_at(page, lane, share):
    """The pointer over a lane's plot, `share` of the way across."""
    over = page.find_element(By.CSS_SELECTOR, '.chart-lane[data-lane="%s"] .u-over' % lane)
    page.execute_script("arguments[0].scrollIntoView({block: 'center'})", over)
    width = over.size["width"]
    ActionChains(page).move_to_element_with_offset(
        over, int(width * (share - 0.5)), 0).perform()
    return int(page.find_element(By.ID, "chart-readout").get_attribute("data-frame") or 0)


def drag_zoom(page, lane, start, end):
    """Drags across a lane from time `start` to `end`, as a person zooms."""
    shown = page.find_element(By.ID, "chart-range")
    low, high = float(shown.get_attribute("data-min")), float(shown.get_attribute("data-max"))
    over = page.find_element(By.CSS_SELECTOR, '.chart-lane[data-lane="%s"] .u-over' % lane)
    page.execute_script("arguments[0].scrollIntoView({block: 'center'})", over)
    width = over.size["width"]
    x = [int(width * ((t - low) / (high - low) - 0.5)) for t in (start, end)]
    ActionChains(page).move_to_element_with_offset(over, x[0], 0).click_and_hold() \
        .move_to_element_with_offset(over, x[1], 0).release().perform()
    return float(shown.get_attribute("data-min")), float(shown.get_attribute("data-max"))


def screenshots(page, url, result_dir, name):
    for width in (1400, 420):
        page.set_window_size(width, 1000)
        page.get(url)
        height = page.execute_script("return document.body.scrollHeight")
        page.set_window_size(width, min(height + 100, 6000))
        path = os.path.join(result_dir, "%s-%d.png" % (name, width))
        page.save_screenshot(path)
        print("screenshot: " + path)
    page.set_window_size(1400, 1000)


def check_report(page, out, result_dir):
    url = "file://" + os.path.join(out, "report.html")
    page.get(url)
    rows = trace_rows(out)
    gain = device_gain(out)
    check(gain == 3000, "the plug-in set a gain of 30 %% (%d)" % gain)
    check(page.execute_script("return document.body.classList.contains('interactive')"),
          "the charts run (the embedded library loaded offline)")
    whole = page.find_element(By.ID, "chart-range")
    check(float(whole.get_attribute("data-max")) > 300, "the whole flight is shown first")

    touchdown = go_to_event(page, "touchdown")
    shown = page.find_element(By.ID, "chart-range")
    low, high = float(shown.get_attribute("data-min")), float(shown.get_attribute("data-max"))
    check(low < touchdown < high and high - low <= 5,
          "going to the touchdown zooms to a few seconds around it (%.2f .. %.2f s)" % (low, high))
    check(shown.get_attribute("data-every-frame") == "1", "the zoomed touchdown shows every frame")

    frame = point_at(page, "touchdown", 0.4)
    check(frame > 0 and abs(float(rows[frame]["time"]) - touchdown) < 3,
          "the cursor near the touchdown reads frame %d" % frame)
    if frame > 0:
        values = lane_values(page)
        row = rows[frame]
        for effect in [name for name in values if name + "_plays" in row]:
            check(values[effect] == felt(row, effect, gain),
                  "frame %d: %s reads %s, trace.csv's magnitude after the gain (%s)"
                  % (frame, effect, values[effect], felt(row, effect, gain)))
        for lane in AXIS_SUMS:
            want = axis_sum(row, lane, gain)
            check(values[lane] == want,
                  "frame %d: %s reads %r, the sum of trace.csv's levels after the gain (%r)"
                  % (frame, lane, values[lane], want))
        check(values["y_force"] != "0.00 %", "the touchdown's jolt is in the Y force (%s)"
              % values["y_force"])
        for column, decimals, unit in VALUE_LANES:
            want = value_text(row, column, decimals, unit)
            check(values[column] == want,
                  "frame %d: %s reads %r, trace.csv %r" % (frame, column, values[column], want))
        # One pixel to the right is the same frame or the next: every frame is there.
        following = point_at(page, "touchdown", 0.4 + 1.0 / 1200)
        check(following in (frame, frame + 1),
              "the next pixel reads frame %d after %d" % (following, frame))

    toggle = page.find_element(By.CSS_SELECTOR, '.chart-toggles input[data-lane="touchdown"]')
    lane = page.find_element(By.CSS_SELECTOR, '.chart-lane[data-lane="touchdown"]')
    toggle.click()
    check(not lane.is_displayed(), "the touchdown lane hides when its box is cleared")
    toggle.click()
    check(lane.is_displayed(), "... and shows again when it is ticked")

    page.find_element(By.CSS_SELECTOR, 'button[data-action="whole"]').click()
    check(page.find_element(By.ID, "chart-range").get_attribute("data-max") ==
          whole.get_attribute("data-max"), "Whole flight shows the whole flight again")
    messages = [entry for entry in page.get_log("browser")]
    check(not messages, "no console message: %s" % messages)
    screenshots(page, url, result_dir, "report-chart")


def check_compare(page, versus, result_dir):
    url = "file://" + os.path.join(versus, "compare.html")
    page.get(url)
    runs = [trace_rows(os.path.join(versus, run)) for run in ("a", "b")]
    with open(os.path.join(versus, "compare.html")) as file:
        said = re.search(r"<strong>A</strong> (\d+) %, <strong>B</strong> (\d+) %\.", file.read())
    gains = [int(said.group(r)) * 100 for r in (1, 2)] if said else [0, 0]
    check(gains == [10000, 6000], "the page says each run's gain, A 100 %%, B 60 %% (%s)" % gains)
    changed = [td.text for td in page.find_elements(By.CSS_SELECTOR, "#changes tr.changed td:first-child")]
    check("roll_push" in changed, "the table marks the roll push as changed (%s)" % changed)
    # Where the roll pushes of the runs differ, zoomed in by dragging: every
    # reading is both traces', and the stronger push of B shows.
    differ = [float(runs[0][f]["time"]) for f in sorted(runs[0])
              if felt(runs[0][f], "roll_push", gains[0]) != felt(runs[1][f], "roll_push", gains[1])]
    check(bool(differ), "the traces' roll pushes differ")
    low, high = drag_zoom(page, "roll_push", differ[0] - 2, differ[0] + 4)
    check(abs(low - (differ[0] - 2)) < 0.5 and abs(high - (differ[0] + 4)) < 0.5,
          "dragging zooms to %.2f .. %.2f s" % (low, high))
    matching = differing = 0
    for share in [n / 50 for n in range(1, 50)]:
        frame = point_at(page, "roll_push", share)
        if frame <= 0:
            continue
        text = lane_values(page)["roll_push"]
        a, b = (felt(run[frame], "roll_push", gain) for run, gain in zip(runs, gains))
        matching += text == "A %s   B %s" % (a, b)
        differing += a != b
        if text != "A %s   B %s" % (a, b):
            check(False, "frame %d: roll_push reads %r, the traces A %s, B %s" % (frame, text, a, b))
    check(matching > 40, "the cursor reads both runs as their traces have them after their "
          "gains (%d points)"
          % matching)
    check(differing > 0, "both series are drawn: A and B differ at %d of the points" % differing)
    screenshots(page, url, result_dir, "compare-chart")


def main():
    sim, source_dir, result_dir = sys.argv[1:4]
    os.makedirs(result_dir, exist_ok=True)
    work = tempfile.mkdtemp()
    try:
        ini = os.path.join(source_dir, "samples", "Haptiwing.ini")
        # A gain of 30 %: the page shows each magnitude scaled by it.
        weaker = os.path.join(work, "gain-3.ini")
        with open(ini) as file, open(weaker, "w") as out:
            for line in file:
                out.write("GlobalJoystickGain=3\n"
                          if line.startswith("GlobalJoystickGain=") else line)
        fly(sim, work, "--ini", weaker, "--out", "out")
        stronger = os.path.join(work, "stronger-roll.ini")
        with open(ini) as file, open(stronger, "w") as out:
            for line in file:
                # ... and a gain of 60 %: each run's levels after its own gain.
                out.write("AccelerationRollFactor=20\n"
                          if line.startswith("AccelerationRollFactor=") else
                          "GlobalJoystickGain=6\n" if line.startswith("GlobalJoystickGain=")
                          else line)
        fly(sim, work, "--ini", ini, "--versus", stronger, "--out", "versus")
        page = start_browser()
        try:
            check_report(page, os.path.join(work, "out"), result_dir)
            check_compare(page, os.path.join(work, "versus"), result_dir)
        finally:
            page.quit()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
