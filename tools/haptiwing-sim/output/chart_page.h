// The interactive part of a report page: a chart per lane on one time axis
// (zoom, pan, a cursor that reads every lane, lanes hidden and shown), with
// the charting library and its script embedded so that the page stays one
// file that works offline. Used by report.html (one run) and compare.html
// (two runs, each lane drawing both).
#pragma once

#include "output/chart_samples.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace hsim {

// A line drawn over a lane and read with it, such as the stall speed.
struct ChartGuide {
    std::string name; // as the cursor reads it
    std::size_t series;
    std::string colour;
};

struct ChartLane {
    std::string id;   // names the lane to the page's controls
    std::string name; // as shown
    std::string unit; // after the value, e.g. " %" or " km/h"
    std::string colour;
    std::vector<std::size_t> series; // into the samples, one per run
    double scale = 1;                // shown = sampled value × scale
    int decimals = 2;                // as shown
    bool force = false;              // a force lane: 0..100 % (-100 % when it pushes both ways)
    // A band: each run's series are two, its middle and its swing either side.
    bool band = false;
    std::vector<ChartGuide> guides;
};

struct ChartRun {
    std::string tag;  // "A", "B"
    std::string name; // what the run was
};

struct ChartMark {
    double time;
    std::string text;
};

struct ChartPage {
    std::vector<ChartRun> runs; // one, or two compared
    std::vector<ChartLane> lanes;
    std::vector<ChartMark> events;
    std::vector<ChartMark> phases;                 // each from its time to the next
    std::vector<std::pair<double, double>> pauses; // the device paused, from .. to
};

// The chart's section: controls, the lanes' boxes, the data and the scripts.
std::string ChartSection(const ChartPage& page, const ChartSamples& samples);
// What the section needs in the page's <head>.
std::string ChartHead();

} // namespace hsim
