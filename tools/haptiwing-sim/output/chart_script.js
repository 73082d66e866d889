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

  // A lane's fixed vertical range: a force lane runs 0..100 % (down to -100 %
  // when it pushes both ways) and further where its values go beyond.
  function laneRange(lane) {
    let low = Infinity;
    let high = -Infinity;
    for (const s of lane.series) {
      for (const v of series[s]) {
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

  function showCursor(idx) {
    for (const c of charts) {
      const lane = c.lane;
      if (idx === null) { c.value.textContent = ""; continue; }
      c.value.textContent = lane.series.map(function (s, r) {
        const value = idx === null ? null : series[s][idx];
        return (lane.series.length > 1 ? spec.runs[r].tag + " " : "") + format(lane, value);
      }).join("   ");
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
    readout.dataset.frame = frames[idx];
  }

  const stepped = uPlot.paths.stepped({ align: 1 });
  const runDash = [[], [5, 3]];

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
    head.append(name, value);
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
      series: [{}].concat(lane.series.map(function (s, r) {
        return { stroke: r === 0 ? lane.colour : "#333", width: 1.4, dash: runDash[r],
                 fill: lane.series.length === 1 ? lane.colour + "33" : undefined, fillTo: 0,
                 paths: stepped, points: { show: false }, spanGaps: false };
      })),
      hooks: {
        drawClear: [drawBands],
        draw: [drawEvents],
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
    const data = [time].concat(lane.series.map(function (s) { return series[s]; }));
    const plot = new uPlot(opts, data, plotBox);
    plot.over.addEventListener("dblclick", function () { setRange(whole[0], whole[1]); });
    charts.push({ lane: lane, plot: plot, box: box, value: value });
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
