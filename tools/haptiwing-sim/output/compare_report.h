// compare.html: two replays of the same flight (two INIs, two aircraft
// sections, two sticks, a recording against its replay) drawn on the same
// axes, lane by lane, with a table of what changed per effect: the share of
// the flight it was felt, its peak, and the share it asked for more than full
// force (which the device clips), each level as felt: scaled by the device
// gain that run's plug-in set. Built from the two trace.csv files row by
// row, so that its memory does not grow with the flight.
#pragma once

#include "output/chart_page.h"
#include "output/chart_samples.h"
#include "output/felt_force.h"
#include "output/flight_events.h"
#include "output/gain_changes.h"
#include "output/trace_reader.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace hsim {

// One effect in one run, over the frames compared.
struct EffectChange {
    double secondsFelt = 0;    // playing with a magnitude other than 0
    double secondsClipped = 0; // playing beyond full force either way, after the gain
    double peak = 0;           // the largest share of full force either way while playing
};

class CompareBuilder {
public:
    static constexpr std::size_t kRuns = 2;
    // What runs A and B were, as the page names them (their folders).
    CompareBuilder(std::string nameA, std::string nameB);

    // The gains run `run`'s plug-in set (see ReadGainChanges), before the
    // first frame; a run left without any plays at full gain.
    void SetGains(std::size_t run, std::vector<GainChange> changes);
    // Frame n of both runs; they must be of one flight (see SameFlight).
    void Add(const TraceRow& a, const TraceRow& b);
    // Empty when the two rows are of the same frame of one flight, else why not.
    static std::string SameFlight(const TraceRow& a, const TraceRow& b);

    std::size_t Frames() const { return frames_; }
    double Duration() const { return duration_; }
    const EffectChange& Change(std::size_t run, int effect) const {
        return changes_[run][static_cast<std::size_t>(effect)];
    }
    // compare.html; `note`, when not empty, is said under the heading.
    std::string Html(const std::string& note) const;
    // The table, for the terminal.
    std::string TableText() const;

private:
    void Hold(std::size_t run, const FrameRecord& levels, std::uint32_t gain, double seconds);
    // The gain as frame `frame`'s calls left it.
    std::uint32_t GainAt(std::size_t run, std::size_t frame);
    ChartPage Chart() const;
    void ChangesTable(std::string& out) const;

    std::string names_[kRuns];
    std::array<std::array<EffectChange, kEffectCount>, kRuns> changes_;
    ChartSamples samples_;
    EventDetector detector_;
    std::vector<MarkedEvent> found_;
    std::vector<std::pair<double, std::string>> events_;
    std::size_t frames_ = 0;
    double duration_ = 0;
    FrameRecord previous_[kRuns];
    std::uint32_t previousGain_[kRuns] = {kDefaultDeviceGain, kDefaultDeviceGain};
    std::vector<GainChange> gains_[kRuns];
    std::size_t nextGain_[kRuns] = {0, 0};
};

} // namespace hsim
