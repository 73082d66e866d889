// The report's interactive charts: one small chart per lane, all on one time
// axis, drawn with the embedded charting library (uPlot). Zoom by dragging
// across a chart or with the buttons, pan with the arrows, go to an event
// from the list, double-click for the whole flight; the cursor reads every
// lane's value at its instant, and each lane can be hidden and shown.
// Reads its data from the JSON in #chart-data (see chart_page.h).
(function () {
  "use strict";
  const root = document.getElementById("chart");
  const spec = JSON.parse(document.getElementById("chart-data").textContent);
  if (!root || typeof uPlot === "undefined") {
    return;
  }
  document.body.classList.add("interactive");

  function expand(runs) {
    const values = [];
    for (const item of runs) {
      if (Array.isArray(item)) {
        for (let n = 0; n < item[1]; ++n) values.push(item[0]);
      } else {
        values.push(item);
      }
    }
    return values;
  }
  const time = expand(spec.samples.t);
  const frames = expand(spec.samples.f);
  // Each series as its lane shows it (a magnitude as a share of full force).
  const series = spec.samples.s.map(expand);
  for (const lane of spec.lanes) {
    for (const s of lane.series) {
      series[s] = series[s].map(function (v) { return v === null ? null : v * lane.scale; });
    }
  }
  // What each lane draws, per run: one line, or a band's low and high edge.
  function bandEdge(middle, swing, sign) {
    return middle.map(function (m, i) {
      return m === null ? null : m + sign * (swing[i] || 0);
    });
  }
  for (const lane of spec.lanes) {
    lane.runs = [];
    const step = lane.band ? 2 : 1;
    for (let i = 0; i < lane.series.length; i += step) {
      lane.runs.push(lane.band
        ? [bandEdge(series[lane.series[i]], series[lane.series[i + 1]], -1),
           bandEdge(series[lane.series[i]], series[lane.series[i + 1]], 1)]
        : [series[lane.series[i]]]);
    }
  }
  const first = time.length ? time[0] : 0;
  const last = time.length ? time[time.length - 1] : 1;
  const whole = [Math.min(0, first), last > first ? last : first + 1];

  const lanesBox = root.querySelector(".chart-lanes");
  const readout = root.querySelector("#chart-readout");
  const rangeText = root.querySelector("#chart-range");
  const charts = [];
  let syncing = false;

  function format(lane, value) {
    if (value === null || value === undefined) return "";
    return value.toFixed(lane.decimals) + lane.unit;
  }

  // A run's value at a point: one value, or a band from its low to its high
  // edge (one value where they meet).
  function formatRun(lane, run, idx) {
    const low = run[0][idx];
    const high = run[run.length - 1][idx];
    if (low === null || low === undefined) return "";
    if (run.length === 1 || low === high) return format(lane, low);
    return low.toFixed(lane.decimals) + " \u2026 " + format(lane, high);
  }

  // Past full force either way: the device gives no more.
  function clips(value) { return value !== null && (value > 100 || value < -100); }

  // A lane's fixed vertical range: a force lane runs 0..100 % (down to -100 %
  // when it pushes both ways) and further where its values go beyond.
  function laneRange(lane) {
    let low = Infinity;
    let high = -Infinity;
    const drawn = [].concat.apply([], lane.runs).concat(
      lane.guides.map(function (g) { return series[g.series]; }));
    for (const values of drawn) {
      for (const v of values) {
        if (v === null) continue;
        low = Math.min(low, v);
        high = Math.max(high, v);
      }
    }
    if (!isFinite(low)) { low = 0; high = 1; }
    if (lane.force) {
      const force = [low < 0 ? Math.min(low, -100) : 0, Math.max(high, 100)];
      return { scale: force, ticks: force[0] < 0 ? [force[0], 0, force[1]] : force };
    }
    if (high - low < 1e-9) { return { scale: [low - 1, high + 1], ticks: [low] }; }
    const pad = (high - low) * 0.1;
    return { scale: [low - pad, high + pad], ticks: [low, high] };
  }

  function drawBands(u) {
    const ctx = u.ctx;
    const top = u.bbox.top;
    const height = u.bbox.height;
    ctx.save();
    spec.phases.forEach(function (phase, p) {
      const x0 = u.valToPos(phase.t, "x", true);
      const end = p + 1 < spec.phases.length ? spec.phases[p + 1].t : whole[1];
      const x1 = u.valToPos(end, "x", true);
      ctx.fillStyle = p % 2 ? "#e6eaf1" : "#f3f5f9";
      const left = Math.max(x0, u.bbox.left);
      const right = Math.min(x1, u.bbox.left + u.bbox.width);
      if (right > left) ctx.fillRect(left, top, right - left, height);
    });
    // The device paused: nothing played.
    ctx.fillStyle = "rgba(230, 80, 80, 0.22)";
    for (const pause of spec.pauses) {
      const left = Math.max(u.valToPos(pause[0], "x", true), u.bbox.left);
      const right = Math.min(u.valToPos(pause[1], "x", true), u.bbox.left + u.bbox.width);
      if (right > left) ctx.fillRect(left, top, Math.max(right - left, devicePixelRatio), height);
    }
    ctx.restore();
  }

  function drawEvents(u) {
    const ctx = u.ctx;
    ctx.save();
    ctx.strokeStyle = "#c33";
    ctx.setLineDash([3 * devicePixelRatio, 3 * devicePixelRatio]);
    ctx.lineWidth = devicePixelRatio;
    for (const event of spec.events) {
      const x = Math.round(u.valToPos(event.t, "x", true)) + 0.5;
      if (x < u.bbox.left || x > u.bbox.left + u.bbox.width) continue;
      ctx.beginPath();
      ctx.moveTo(x, u.bbox.top);
      ctx.lineTo(x, u.bbox.top + u.bbox.height);
      ctx.stroke();
    }
    ctx.restore();
  }

  // The first point at or after `t`.
  function firstAtOrAfter(t) {
    let low = 0;
    let high = time.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (time[mid] < t) low = mid + 1; else high = mid;
    }
    return low;
  }

  // A red bar on the edge of a force lane where a run passes full force, as
  // wide as the points that do and three pixels at least.
  function drawClips(u) {
    const lane = u.laneSpec;
    if (!lane.force) return;
    const ctx = u.ctx;
    const left = u.bbox.left;
    const right = left + u.bbox.width;
    const bar = 3 * devicePixelRatio;
    // Only the points on show, and the one before them that holds into view.
    const from = Math.max(firstAtOrAfter(u.scales.x.min) - 1, 0);
    const to = Math.min(firstAtOrAfter(u.scales.x.max) + 1, time.length);
    ctx.save();
    ctx.fillStyle = "#d00";
    for (const run of lane.runs) {
      for (const edge of [{ values: run[run.length - 1], above: true },
                          { values: run[0], above: false }]) {
        const y = edge.above ? u.bbox.top : u.bbox.top + u.bbox.height - bar;
        let start = -1;
        for (let i = from; i <= to; ++i) {
          const v = i < to ? edge.values[i] : null;
          const over = v !== null && (edge.above ? v > 100 : v < -100);
          if (over && start < 0) start = i;
          if (!over && start >= 0) {
            const x0 = u.valToPos(time[start], "x", true);
            const x1 = u.valToPos(i < time.length ? time[i] : whole[1], "x", true);
            const a = Math.max(left, Math.min(x0, x1 - bar));
            const b = Math.min(right, Math.max(x1, x0 + bar));
            if (b > a) ctx.fillRect(a, y, b - a, bar);
            start = -1;
          }
        }
      }
    }
    ctx.restore();
  }

  function showRange(min, max) {
    let summarised = false;
    let count = 0;
    for (let i = 0; i < time.length; ++i) {
      if (time[i] < min || time[i] > max) continue;
      ++count;
      if (frames[i] === 0) summarised = true;
    }
    rangeText.textContent = min.toFixed(2) + " \u2013 " + max.toFixed(2) + " s \u00b7 " +
      (summarised ? "each point the lowest or highest of " + spec.spanSeconds.toFixed(2) +
        " s (zoom into an event to see every frame)" : count + " points, every frame");
    rangeText.dataset.min = min;
    rangeText.dataset.max = max;
    rangeText.dataset.everyFrame = summarised ? "0" : "1";
  }

  function setRange(min, max) {
    min = Math.max(min, whole[0]);
    max = Math.min(max, whole[1]);
    if (!(max > min)) return;
    for (const c of charts) c.plot.setScale("x", { min: min, max: max });
    showRange(min, max);
  }

  // The phase under way at `t`, by its name.
  function phaseAt(t) {
    let name = "";
    for (const phase of spec.phases) {
      if (phase.t > t) break;
      name = phase.name;
    }
    return name;
  }

  function showCursor(idx) {
    for (const c of charts) {
      const lane = c.lane;
      if (idx === null) {
        c.value.textContent = "";
        c.guides.textContent = "";
        c.value.classList.remove("clipped");
        continue;
      }
      let clipped = false;
      c.value.textContent = lane.runs.map(function (run, r) {
        clipped = clipped || (lane.force && run.some(function (edge) { return clips(edge[idx]); }));
        return (lane.runs.length > 1 ? spec.runs[r].tag + " " : "") + formatRun(lane, run, idx);
      }).join("   ") + (clipped ? "  clipped" : "");
      c.value.classList.toggle("clipped", clipped);
      c.guides.textContent = lane.guides.map(function (g) {
        const v = series[g.series][idx];
        return v === null || v === undefined ? "" : g.name + " " + format(lane, v);
      }).filter(Boolean).join(" \u00b7 ");
    }
    if (idx === null) {
      readout.textContent = "Move the pointer over a chart to read every lane at that instant.";
      delete readout.dataset.frame;
      return;
    }
    readout.textContent = frames[idx] > 0
      ? "frame " + frames[idx] + " \u00b7 " + time[idx].toFixed(4) + " s"
      : time[idx].toFixed(2) + " s \u00b7 the lowest or highest of " +
        spec.spanSeconds.toFixed(2) + " s around it";
    const phase = phaseAt(time[idx]);
    if (phase) readout.textContent += " \u00b7 " + phase;
    readout.dataset.frame = frames[idx];
  }

  const stepped = uPlot.paths.stepped({ align: 1 });
  const runDash = [[], [5, 3]];

  // The lane's plotted series: each run's line (a band's two edges), then
  // its guides.
  function plotSeries(lane) {
    const out = [];
    lane.runs.forEach(function (run, r) {
      for (let k = 0; k < run.length; ++k) {
        out.push({ stroke: r === 0 ? lane.colour : "#333", width: 1.4, dash: runDash[r],
                   fill: lane.runs.length === 1 && run.length === 1 ? lane.colour + "33" : undefined,
                   fillTo: 0, paths: stepped, points: { show: false }, spanGaps: false });
      }
    });
    for (const guide of lane.guides) {
      out.push({ stroke: guide.colour, width: 1.2, dash: [4, 3], paths: stepped,
                 points: { show: false }, spanGaps: false });
    }
    return out;
  }

  // A band's fill between its edges (uPlot numbers its series from 1).
  function laneBands(lane) {
    if (!lane.band) return undefined;
    return lane.runs.map(function (run, r) {
      return { series: [2 * r + 2, 2 * r + 1], fill: lane.colour + (r === 0 ? "44" : "22") };
    });
  }

  function addLane(lane) {
    const box = document.createElement("div");
    box.className = "chart-lane";
    box.dataset.lane = lane.id;
    const head = document.createElement("div");
    head.className = "chart-lane-head";
    const name = document.createElement("span");
    name.className = "chart-lane-name";
    name.textContent = lane.name;
    const value = document.createElement("span");
    value.className = "chart-lane-value";
    const guides = document.createElement("span");
    guides.className = "chart-lane-guides";
    head.append(name, guides, value);
    const plotBox = document.createElement("div");
    box.append(head, plotBox);
    lanesBox.append(box);

    const range = laneRange(lane);
    const opts = {
      width: Math.max(lanesBox.clientWidth, 200),
      height: (lane.force ? 64 : 52) + (lane.axis ? 30 : 0),
      // The same plot width in every lane, so that one instant lines up.
      padding: [6, 18, 6, 0],
      legend: { show: false },
      scales: {
        x: { time: false, auto: false, range: function (u, min, max) { return [min, max]; } },
        y: { auto: false, range: range.scale },
      },
      cursor: {
        sync: { key: "haptiwing", setSeries: false },
        y: false, // one instant across the lanes: no horizontal line
        drag: { x: true, y: false, setScale: false },
        points: { show: false },
      },
      axes: [
        { show: lane.axis, size: 30, font: "11px system-ui, sans-serif",
          values: function (u, ticks) { return ticks.map(function (t) { return t + " s"; }); } },
        { size: 78, font: "11px system-ui, sans-serif", splits: function () { return range.ticks; },
          values: function (u, ticks) {
            return ticks.map(function (t) { return +t.toFixed(lane.force ? 0 : lane.decimals > 0 ? 2 : 0) + lane.unit; });
          } },
      ],
      series: [{}].concat(plotSeries(lane)),
      bands: laneBands(lane),
      hooks: {
        drawClear: [drawBands],
        draw: [drawEvents, drawClips],
        setCursor: [function (u) { showCursor(u.cursor.idx === undefined ? null : u.cursor.idx); }],
        setSelect: [function (u) {
          if (u.select.width > 0) {
            const min = u.posToVal(u.select.left, "x");
            const max = u.posToVal(u.select.left + u.select.width, "x");
            u.setSelect({ left: 0, top: 0, width: 0, height: 0 }, false);
            setRange(min, max);
          }
        }],
        setScale: [function (u, key) {
          if (key !== "x" || syncing) return;
          syncing = true;
          const min = u.scales.x.min;
          const max = u.scales.x.max;
          for (const c of charts) if (c.plot !== u) c.plot.setScale("x", { min: min, max: max });
          syncing = false;
          showRange(min, max);
        }],
      },
    };
    const data = [time].concat([].concat.apply([], lane.runs),
      lane.guides.map(function (g) { return series[g.series]; }));
    const plot = new uPlot(opts, data, plotBox);
    plot.laneSpec = lane;
    plot.over.addEventListener("dblclick", function () { setRange(whole[0], whole[1]); });
    charts.push({ lane: lane, plot: plot, box: box, value: value, guides: guides });
  }

  function addToggles() {
    const list = root.querySelector(".chart-toggles");
    spec.lanes.forEach(function (lane, i) {
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.checked = true;
      box.dataset.lane = lane.id;
      box.addEventListener("change", function () {
        charts[i].box.hidden = !box.checked;
      });
      label.append(box, " " + lane.name);
      list.append(label);
    });
  }

  function addControls() {
    const zoom = function (factor) {
      const x = charts[0].plot.scales.x;
      const middle = (x.min + x.max) / 2;
      const half = (x.max - x.min) * factor / 2;
      setRange(middle - half, middle + half);
    };
    const pan = function (share) {
      const x = charts[0].plot.scales.x;
      const shift = (x.max - x.min) * share;
      const clamped = Math.max(whole[0] - x.min, Math.min(whole[1] - x.max, shift));
      setRange(x.min + clamped, x.max + clamped);
    };
    const actions = {
      whole: function () { setRange(whole[0], whole[1]); },
      "zoom-in": function () { zoom(0.5); },
      "zoom-out": function () { zoom(2); },
      left: function () { pan(-0.5); },
      right: function () { pan(0.5); },
    };
    root.querySelectorAll("button[data-action]").forEach(function (button) {
      button.addEventListener("click", actions[button.dataset.action]);
    });
    const events = root.querySelector("#chart-event");
    spec.events.forEach(function (event, i) {
      const option = document.createElement("option");
      option.value = i;
      option.textContent = event.t.toFixed(2) + " s  " + event.label;
      events.append(option);
    });
    events.addEventListener("change", function () {
      if (events.value === "") return;
      const t = spec.events[+events.value].t;
      setRange(t - 1.5, t + 2.5);
    });
  }

  // The time axis under the last lane of each group: forces, then flight values.
  spec.lanes.forEach(function (lane, i) {
    const next = spec.lanes[i + 1];
    lane.axis = !next || next.force !== lane.force;
  });
  spec.lanes.forEach(addLane);
  addToggles();
  addControls();
  setRange(whole[0], whole[1]);
  showCursor(null);
  window.addEventListener("resize", function () {
    const width = Math.max(lanesBox.clientWidth, 200);
    for (const c of charts) c.plot.setSize({ width: width, height: c.plot.height });
  });
})();
