#!/usr/bin/python3
"""The report's interactive page for long flights: its size, the time until
the browser has painted it with every chart drawn, and the time to zoom into
the last touchdown (and whether that shows every frame), in headless
Chromium. Flights of 1 and 3 hours are made by repeating the built-in
circuit at its 60 frames a second.

With --libraries, the two charting libraries that fit the page are compared
on the 3-hour page's own data: npm's uplot (what the report embeds) and
Debian's libjs-dygraphs (apt-get install libjs-dygraphs), each drawing the
same 22 lanes on one time axis: page size, first paint, zoom.

usage: bench/chart_pages.py HAPTIWING_SIM [--libraries]   (a Release build)
"""
import csv
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UPLOT = os.path.join(SOURCE, "tools/haptiwing-sim/web/node_modules/uplot/dist")
DYGRAPHS = "/usr/share/javascript/dygraphs"
FLIGHT_COLUMNS = ["time", "air_speed", "vertical_speed", "pitch", "heading", "roll",
                  "on_ground", "gear_up", "gear_down", "flaps", "ground", "event"]
RUNS = 5


def long_flight(sim, work, hours):
    """The built-in circuit flown once, its frames repeated for `hours`: each
    lap without its end of the situation, which the last frame has."""
    circuit = os.path.join(work, "circuit")
    subprocess.run([sim, "fly", "--ini", os.path.join(SOURCE, "samples/Haptiwing.ini"),
                    "--out", circuit, "--quiet"], check=True)
    with open(os.path.join(circuit, "trace.csv"), newline="") as file:
        rows = list(csv.DictReader(file))
    step = float(rows[1]["time"]) - float(rows[0]["time"])
    loop = float(rows[-1]["time"]) + step
    path = os.path.join(work, "%dh.csv" % hours)
    frames = hours * 3600 * 60
    with open(path, "w") as out:
        out.write(",".join(FLIGHT_COLUMNS) + "\n")
        for n in range(frames):
            row = rows[n % len(rows)]
            values = [row[c] for c in FLIGHT_COLUMNS]
            values[0] = "%.4f" % (float(row["time"]) + (n // len(rows)) * loop)
            values[-1] = "end-situation" if n == frames - 1 else \
                values[-1].replace("end-situation", "")
            out.write(",".join(values) + "\n")
    return path


def browser():
    options = Options()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--disable-gpu", "--window-size=1400,1000",
                 "--host-resolver-rules=MAP * ~NOTFOUND"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


# From the start of navigation to the first frame painted after the page's
# scripts drew every chart.
PAINTED = """
const done = arguments[arguments.length - 1];
requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));
"""


def median_ms(values):
    return "%.0f ms" % statistics.median(values)


def measure_report(page, path):
    paint, zoom, every = [], [], None
    for _ in range(RUNS):
        page.get("file://" + path)
        paint.append(page.execute_async_script(PAINTED))
        zoom.append(page.execute_async_script("""
const done = arguments[arguments.length - 1];
const select = document.getElementById("chart-event");
const options = [...select.options].filter(o => o.text.includes("touchdown"));
const t0 = performance.now();
select.value = options[options.length - 1].value;
select.dispatchEvent(new Event("change"));
requestAnimationFrame(() => setTimeout(() => done(performance.now() - t0), 0));
"""))
        every = page.execute_script(
            "return document.getElementById('chart-range').dataset.everyFrame === '1'")
    return paint, zoom, every


def chart_data(report):
    with open(report) as file:
        html = file.read()
    found = re.search(r'<script type="application/json" id="chart-data">(.*?)</script>', html,
                      re.S)
    return found.group(1)


# Both pages: the lanes of the report, one chart each, stepped lines, one time
# axis, zoomed together to the last touchdown by window.zoomTo.
COMMON = """
const spec = JSON.parse(document.getElementById("data").textContent);
const expand = (a) => a.flatMap((v) => Array.isArray(v) ? Array(v[1]).fill(v[0]) : [v]);
const time = expand(spec.samples.t);
const series = spec.samples.s.map(expand);
const box = document.getElementById("lanes");
"""
UPLOT_PAGE = COMMON + """
const charts = spec.lanes.map((lane) => new uPlot({
  width: 1300, height: 64, legend: {show: false}, scales: {x: {time: false}},
  cursor: {sync: {key: "x"}},
  series: [{}, {stroke: lane.colour, paths: uPlot.paths.stepped({align: 1}), points: {show: false}}],
}, [time, series[lane.series[0]]], box));
window.zoomTo = (min, max) => charts.forEach((c) => c.setScale("x", {min, max}));
"""
DYGRAPHS_PAGE = COMMON + """
const charts = spec.lanes.map((lane) => {
  const div = document.createElement("div");
  div.style.width = "1300px"; div.style.height = "64px";
  box.append(div);
  const s = series[lane.series[0]];
  return new Dygraph(div, time.map((t, i) => [t, s[i]]),
    {stepPlot: true, colors: [lane.colour], legend: "never", labels: ["t", lane.id],
     axisLabelFontSize: 10});
});
Dygraph.synchronize(charts, {range: false});
window.zoomTo = (min, max) => charts.forEach((c) => c.updateOptions({dateWindow: [min, max]}));
"""


def library_page(work, name, data, scripts, style, body):
    path = os.path.join(work, name + ".html")
    with open(path, "w") as out:
        out.write("<!DOCTYPE html><meta charset=utf-8><style>%s</style>" % style)
        for script in scripts:
            with open(script) as file:
                out.write("<script>%s</script>" % file.read())
        out.write('<div id="lanes"></div><script type="application/json" id="data">%s</script>'
                  % data)
        out.write("<script>%s</script>" % body)
    return path


def compare_libraries(page, work, report):
    data = chart_data(report)
    spec = json.loads(data)
    touchdown = [e["t"] for e in spec["events"] if "touchdown" in e["label"]][-1]
    with open(os.path.join(UPLOT, "uPlot.min.css")) as file:
        uplot_style = file.read()
    with open(os.path.join(DYGRAPHS, "dygraph.min.css")) as file:
        dygraphs_style = file.read()
    pages = {
        "uplot 1.6.32 (npm)": library_page(work, "uplot", data, [os.path.join(UPLOT, "uPlot.iife.min.js")],
                                    uplot_style, UPLOT_PAGE),
        "dygraphs 2.2.1 (Debian)": library_page(
            work, "dygraphs", data,
            [os.path.join(DYGRAPHS, "dygraph.min.js"), os.path.join(DYGRAPHS, "extras/synchronizer.js")],
            dygraphs_style, DYGRAPHS_PAGE),
    }
    print("\nLibraries on the 3-hour page's data (%d points, 22 lanes), median of %d:"
          % (sum(v[1] if isinstance(v, list) else 1 for v in spec["samples"]["t"]), RUNS))
    for name, path in pages.items():
        paint, zoom = [], []
        for _ in range(RUNS):
            page.get("file://" + path)
            paint.append(page.execute_async_script(PAINTED))
            zoom.append(page.execute_async_script("""
const done = arguments[arguments.length - 1];
const t0 = performance.now();
window.zoomTo(arguments[0] - 1.5, arguments[0] + 2.5);
requestAnimationFrame(() => setTimeout(() => done(performance.now() - t0), 0));
""", touchdown))
        errors = [e for e in page.get_log("browser") if e["level"] == "SEVERE"]
        print("  %-24s page %5.2f MB  library %4.0f kB  first paint %7s  zoom %6s%s"
              % (name, os.path.getsize(path) / 1e6,
                 sum(os.path.getsize(s) for s in (os.path.join(UPLOT, "uPlot.iife.min.js"),)
                     ) / 1e3 if "uplot" in name else
                 (os.path.getsize(os.path.join(DYGRAPHS, "dygraph.min.js")) +
                  os.path.getsize(os.path.join(DYGRAPHS, "extras/synchronizer.js"))) / 1e3,
                 median_ms(paint), median_ms(zoom), "  errors: %s" % errors if errors else ""))


def main():
    sim = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp()
    page = browser()
    try:
        print("Report pages (median of %d):" % RUNS)
        reports = {}
        for hours in (1, 3):
            flight = long_flight(sim, work, hours)
            out = os.path.join(work, "out-%dh" % hours)
            subprocess.run([sim, "fly", flight, "--ini", os.path.join(SOURCE, "samples/Haptiwing.ini"),
                            "--out", out, "--quiet"], check=True)
            report = os.path.join(out, "report.html")
            reports[hours] = report
            paint, zoom, every = measure_report(page, report)
            print("  %d h (%d frames): %5.2f MB, first paint %s, zoom to the last touchdown %s "
                  "(%s)" % (hours, hours * 216000, os.path.getsize(report) / 1e6,
                           median_ms(paint), median_ms(zoom),
                           "every frame" if every else "NOT every frame"))
        if "--libraries" in sys.argv[2:]:
            compare_libraries(page, work, reports[3])
    finally:
        page.quit()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
