// The frames behind the report's interactive charts, kept at a size that does
// not grow with the flight: every frame while the flight is short; past
// that, the lowest and highest value of each series per span of time over the
// whole flight (spans that double in length as the flight goes on, like
// ColumnGrid's columns), and every frame in a window around each marked event
// (a touchdown, the gear, the flaps), up to a fixed number of frames in all,
// with a share of its own for touchdowns. So zooming into a touchdown of a
// three-hour flight shows each frame while the page stays a few megabytes.
//
// Written out as JSON for the page's script:
//   {"t":[...],"f":[...],"s":[[...],...]}
// t: each point's time in seconds; f: its frame number (1-based), or 0 where
// the point is the lowest or highest of a span rather than one frame; s: each
// series' value at the point. A run of one value written three or more times
// over is written [value,count].
#pragma once

#include "output/flight_events.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hsim {

// What happened in a frame, for the windows kept around events.
enum class ChartMoment { Plain, Event, Touchdown };
// The moment of a frame with these events marked.
ChartMoment ChartMomentOf(const std::vector<MarkedEvent>& events);

class ChartSamples {
public:
    static constexpr std::size_t kWholeFlightFrames = 24000;
    static constexpr std::size_t kSpans = 4096;
    static constexpr double kSecondsBeforeEvent = 2.0;
    static constexpr double kSecondsAfterEvent = 4.0;
    // Frames in all the windows that touchdowns open, and in those of the
    // other events.
    static constexpr std::size_t kTouchdownFrames = 24000;
    static constexpr std::size_t kEventFrames = 12000;

    // `decimals`: how each series is written (the trace's own precision).
    explicit ChartSamples(std::vector<int> decimals);

    // Frame `frame` (1-based) ended at `time` and holds `values` (one per
    // series) until the next; `moment`: what marked happened in it.
    void Add(std::size_t frame, double time, const double* values, ChartMoment moment);

    bool EveryFrame() const { return !overflowed_; }
    // Seconds of flight that each span covers (once past every frame).
    double SpanSeconds() const { return spanSeconds_; }
    void AppendJson(std::string& out) const;

private:
    struct Frames {
        std::vector<std::size_t> frame;
        std::vector<double> time;
        std::vector<double> values; // frame-major
        void Push(std::size_t f, double t, const double* v, std::size_t n);
        void Reserve(std::size_t frames, std::size_t n);
        void Clear();
    };
    struct Span {
        bool any = false;
        bool lowFirst = true;
        double low = 0;
        double high = 0;
    };
    struct Point {
        double time;
        std::size_t frame;
        std::size_t index; // into whole_ or windows_ (frame > 0), or a span's number
        bool low;          // for a span: its low value, else its high one
    };

    void AddToSpans(double time, const double* values);
    void HalveSpans();
    void KeepForWindows(std::size_t frame, double time, const double* values, ChartMoment moment);
    // Takes one frame from the budget of the windows open at `time` (or
    // opened by `moment`); false when none has room.
    bool TakeWindowFrame(double time, ChartMoment moment);
    std::vector<Point> Points() const;
    void AppendSeries(std::string& out, const std::vector<Point>& points, std::size_t series) const;

    std::vector<int> decimals_;
    std::size_t seriesCount_;
    bool overflowed_ = false;
    Frames whole_;

    double spanSeconds_ = 0.01;
    std::vector<Span> spans_; // span-major: a frame's values fall side by side

    // The last frames, for the part of a window before its event.
    std::size_t ringSize_;
    Frames ring_;
    std::size_t ringNext_ = 0;
    std::size_t lastKept_ = 0; // the last frame put in a window
    double touchdownEnd_ = -1; // the end of the window a touchdown opened
    double eventEnd_ = -1;     // ... and another event
    std::size_t touchdownFrames_ = 0;
    std::size_t eventFrames_ = 0;
    Frames windows_;
};

} // namespace hsim
