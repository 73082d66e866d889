#include "output/chart_samples.h"

#include "shared/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace hsim {

namespace {

// Frames remembered for the part of a window before its event: two seconds
// at up to 300 frames a second.
constexpr std::size_t kRingFrames = 600;

// The most characters a number of the page takes: WriteFixed's, or "null".
constexpr std::size_t kNumberChars = kFixedChars > kIntChars ? kFixedChars : kIntChars;

// A number as the page's script reads it, written at `at`: trailing zeros
// say nothing to the script and would only fill the page.
char* WriteNumber(char* at, double value, int decimals) {
    if (!std::isfinite(value)) {
        static constexpr char kNull[] = "null"; // JSON has no NaN: a gap in the line
        return std::copy(kNull, kNull + 4, at);
    }
    char* end = WriteFixed(at, value, decimals);
    if (std::find(at, end, '.') != end) {
        while (end[-1] == '0') {
            --end;
        }
        if (end[-1] == '.') {
            --end;
        }
    }
    if (end - at == 2 && at[0] == '-' && at[1] == '0') {
        at[0] = '0';
        end = at + 1;
    }
    return end;
}

// A JSON array written as its items come, consecutive equal items as one
// run: each item's text is made in a buffer of its own and compared with the
// last, the page's text appended once per run.
class RunWriter {
public:
    explicit RunWriter(std::string& out) : out_(out) { out_ += '['; }
    // A number with `decimals` as WriteNumber writes it. Equal numbers
    // (finite ones; -0 and 0 alike) have the same text: it is made only
    // when the number changes.
    void AddNumber(double value, int decimals) {
        if (count_ > 0 && value == lastValue_) {
            ++count_;
            return;
        }
        char text[kNumberChars];
        Add(text, WriteNumber(text, value, decimals));
        lastValue_ = value;
    }
    void AddCount(std::size_t count) {
        char text[kNumberChars];
        Add(text, WriteInt(text, static_cast<std::int64_t>(count)));
        lastValue_ = std::numeric_limits<double>::quiet_NaN(); // equal to no number
    }
    void Finish() {
        Flush();
        out_ += ']';
    }

private:
    void Add(const char* text, const char* end) {
        const auto size = static_cast<std::size_t>(end - text);
        if (count_ > 0 && size == lastSize_ && std::equal(text, end, last_)) {
            ++count_;
            return;
        }
        Flush();
        std::copy(text, end, last_);
        lastSize_ = size;
        count_ = 1;
    }
    void Flush() {
        if (count_ == 0) {
            return;
        }
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        if (count_ >= 3) {
            out_ += '[';
            out_.append(last_, lastSize_);
            out_ += ',';
            AppendInt(out_, static_cast<std::int64_t>(count_));
            out_ += ']';
        } else {
            out_.append(last_, lastSize_);
            if (count_ == 2) {
                out_ += ',';
                out_.append(last_, lastSize_);
            }
        }
        count_ = 0;
    }
    std::string& out_;
    char last_[kNumberChars];
    std::size_t lastSize_ = 0;
    double lastValue_ = std::numeric_limits<double>::quiet_NaN();
    std::size_t count_ = 0;
    bool first_ = true;
};

} // namespace

ChartMoment ChartMomentOf(const std::vector<MarkedEvent>& events) {
    ChartMoment moment = ChartMoment::Plain;
    for (const MarkedEvent& event : events) {
        moment = event.touchdown ? ChartMoment::Touchdown : std::max(moment, ChartMoment::Event);
    }
    return moment;
}

void ChartSamples::Frames::Push(std::size_t f, double t, const double* v, std::size_t n) {
    frame.push_back(f);
    time.push_back(t);
    values.insert(values.end(), v, v + n);
}

void ChartSamples::Frames::Reserve(std::size_t frames, std::size_t n) {
    frame.reserve(frames);
    time.reserve(frames);
    values.reserve(frames * n);
}

void ChartSamples::Frames::Clear() {
    frame = {};
    time = {};
    values = {};
}

ChartSamples::ChartSamples(std::vector<int> decimals)
    : decimals_(std::move(decimals)), seriesCount_(decimals_.size()), spans_(seriesCount_ * kSpans),
      ringSize_(kRingFrames) {
    // Room for all they may hold at once, so that no copy grows to twice that
    // (memory not yet written costs nothing).
    whole_.Reserve(kWholeFlightFrames, seriesCount_);
    windows_.Reserve(kTouchdownFrames + kEventFrames, seriesCount_);
}

void ChartSamples::Add(std::size_t frame, double time, const double* values, ChartMoment moment) {
    if (!std::isfinite(time) || time < 0) {
        return;
    }
    if (!overflowed_) {
        if (whole_.frame.size() < kWholeFlightFrames) {
            whole_.Push(frame, time, values, seriesCount_);
        } else {
            overflowed_ = true;
            whole_.Clear();
        }
    }
    AddToSpans(time, values);
    KeepForWindows(frame, time, values, moment);
}

void ChartSamples::AddToSpans(double time, const double* values) {
    while (time >= spanSeconds_ * kSpans) {
        HalveSpans();
    }
    const auto index = std::min(static_cast<std::size_t>(time / spanSeconds_), kSpans - 1);
    Span* const spans = spans_.data() + index * seriesCount_;
    for (std::size_t s = 0; s < seriesCount_; ++s) {
        Span& span = spans[s];
        const double v = values[s];
        if (!span.any) {
            span = {true, true, v, v};
        } else if (v < span.low) {
            span.low = v;
            span.lowFirst = false; // the high came before
        } else if (v > span.high) {
            span.high = v;
            span.lowFirst = true;
        }
    }
}

// Each span covers twice the time: neighbours merge in pairs (span c takes
// spans 2c and 2c + 1, which no earlier step wrote).
void ChartSamples::HalveSpans() {
    for (std::size_t c = 0; c < kSpans / 2; ++c) {
        for (std::size_t s = 0; s < seriesCount_; ++s) {
            // Read in place, field by field: a copy of the whole struct
            // would be read back before its bytes were all stored.
            const Span& a = spans_[2 * c * seriesCount_ + s];
            const Span& b = spans_[(2 * c + 1) * seriesCount_ + s];
            Span merged;
            if (a.any && b.any) {
                const bool lowFromA = a.low <= b.low;
                const bool highFromA = a.high >= b.high;
                merged.any = true;
                merged.low = lowFromA ? a.low : b.low;
                merged.high = highFromA ? a.high : b.high;
                merged.lowFirst =
                    lowFromA == highFromA ? (lowFromA ? a.lowFirst : b.lowFirst) : lowFromA;
            } else {
                const Span& kept = a.any ? a : b;
                merged.any = kept.any;
                merged.lowFirst = kept.lowFirst;
                merged.low = kept.low;
                merged.high = kept.high;
            }
            spans_[c * seriesCount_ + s] = merged;
        }
    }
    std::fill(spans_.begin() + kSpans / 2 * seriesCount_, spans_.end(), Span{});
    spanSeconds_ *= 2;
}

bool ChartSamples::TakeWindowFrame(double time, ChartMoment moment) {
    if ((moment == ChartMoment::Touchdown || time <= touchdownEnd_) &&
        touchdownFrames_ < kTouchdownFrames) {
        ++touchdownFrames_;
        return true;
    }
    if ((moment == ChartMoment::Event || time <= eventEnd_) && eventFrames_ < kEventFrames) {
        ++eventFrames_;
        return true;
    }
    return false;
}

void ChartSamples::KeepForWindows(std::size_t frame, double time, const double* values,
                                  ChartMoment moment) {
    if (moment != ChartMoment::Plain) {
        // The frames before the event that no window holds yet, in order.
        const std::size_t held = ring_.frame.size();
        for (std::size_t k = 0; k < held; ++k) {
            const std::size_t i = held < ringSize_ ? k : (ringNext_ + k) % ringSize_;
            if (ring_.frame[i] > lastKept_ && ring_.time[i] >= time - kSecondsBeforeEvent &&
                TakeWindowFrame(ring_.time[i], moment)) {
                windows_.Push(ring_.frame[i], ring_.time[i], &ring_.values[i * seriesCount_],
                              seriesCount_);
                lastKept_ = ring_.frame[i];
            }
        }
        double& end = moment == ChartMoment::Touchdown ? touchdownEnd_ : eventEnd_;
        end = std::max(end, time + kSecondsAfterEvent);
    }
    if (frame > lastKept_ && TakeWindowFrame(time, ChartMoment::Plain)) {
        windows_.Push(frame, time, values, seriesCount_);
        lastKept_ = frame;
    }
    if (ring_.frame.size() < ringSize_) {
        ring_.Push(frame, time, values, seriesCount_);
    } else {
        ring_.frame[ringNext_] = frame;
        ring_.time[ringNext_] = time;
        std::copy(values, values + seriesCount_, &ring_.values[ringNext_ * seriesCount_]);
    }
    ringNext_ = (ringNext_ + 1) % ringSize_;
}

// Every point of the chart in time order: the windows' frames, and outside
// them each span's low and high, in the order they came.
std::vector<ChartSamples::Point> ChartSamples::Points() const {
    std::vector<Point> points;
    for (std::size_t i = 0; i < windows_.frame.size(); ++i) {
        points.push_back({windows_.time[i], windows_.frame[i], i, false});
    }
    // The windows as time ranges: a span point inside one is left out.
    std::vector<std::pair<double, double>> ranges;
    for (std::size_t i = 0; i < windows_.frame.size(); ++i) {
        const bool joins = i > 0 && windows_.frame[i] == windows_.frame[i - 1] + 1;
        if (joins) {
            ranges.back().second = windows_.time[i];
        } else {
            ranges.push_back({windows_.time[i], windows_.time[i]});
        }
    }
    const auto inWindow = [&](double t) {
        return std::any_of(ranges.begin(), ranges.end(),
                           [&](const auto& r) { return t >= r.first && t <= r.second; });
    };
    for (std::size_t c = 0; c < kSpans; ++c) {
        if (!spans_[c * seriesCount_].any) {
            continue; // no frame in this span (the first series has one whenever any has)
        }
        const double start = spanSeconds_ * static_cast<double>(c);
        for (const double t : {start, start + spanSeconds_ / 2}) {
            if (!inWindow(t)) {
                points.push_back({t, 0, c, t == start});
            }
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.time < b.time; });
    return points;
}

void ChartSamples::AppendSeries(std::string& out, const std::vector<Point>& points,
                                std::size_t series) const {
    RunWriter runs(out);
    for (const Point& p : points) {
        double value = 0;
        if (!overflowed_) {
            value = whole_.values[p.index * seriesCount_ + series];
        } else if (p.frame > 0) {
            value = windows_.values[p.index * seriesCount_ + series];
        } else {
            const Span& span = spans_[p.index * seriesCount_ + series];
            // The first point of a span holds whichever extreme came first.
            value = p.low == span.lowFirst ? span.low : span.high;
        }
        runs.AddNumber(value, decimals_[series]);
    }
    runs.Finish();
}

void ChartSamples::AppendJson(std::string& out) const {
    std::vector<Point> points;
    if (!overflowed_) {
        for (std::size_t i = 0; i < whole_.frame.size(); ++i) {
            points.push_back({whole_.time[i], whole_.frame[i], i, false});
        }
    } else {
        points = Points();
    }
    out += "{\"t\":";
    RunWriter times(out);
    for (const Point& p : points) {
        times.AddNumber(p.time, 4);
    }
    times.Finish();
    out += ",\"f\":";
    RunWriter frames(out);
    for (const Point& p : points) {
        frames.AddCount(p.frame);
    }
    frames.Finish();
    out += ",\"s\":[";
    for (std::size_t s = 0; s < seriesCount_; ++s) {
        if (s > 0) {
            out += ',';
        }
        AppendSeries(out, points, s);
    }
    out += "]}";
}

} // namespace hsim
