#include "output/report_writer.h"

#include "input/flight_value_bindings.h"
#include "output/html_text.h"
#include "output/label_rows.h"
#include "output/replay_findings.h"
#include "output/report_builder.h"
#include "output/time_ticks.h"
#include "shared/number_format.h"
#include "shared/result_names.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace hsim {

namespace {

// The page draws each plot twice, for wide and for narrow screens, and CSS
// shows one: text stays legible either way and no label runs into another.
struct Layout {
    const char* name;
    double width;     // of the viewBox
    double left;      // room for the lane names
    double right;     // room for the scale
    double font;      // label size
    double laneUnit;  // the height of 100 % of full force
    double valueLane; // the height of a flight value lane
    double laneGap;
    int phaseRows; // rows for the phase names above the plot
    int eventRows; // ... and for the event names below it
    double PlotWidth() const { return width - left - right; }
};

constexpr Layout kWide{"wide", 1000, 110, 64, 11, 32, 26, 6, 3, 4};
constexpr Layout kNarrow{"narrow", 480, 100, 62, 12, 28, 26, 5, 3, 4};

struct EffectColour {
    EffectId id;
    const char* colour;
};
constexpr EffectColour kEffectColours[] = {
    {EffectId::Taxi, "#8c564b"},      {EffectId::TouchDown, "#d62728"},
    {EffectId::GearMove, "#ff7f0e"},  {EffectId::XDamper, "#1f77b4"},
    {EffectId::YDamper, "#1f77b4"},   {EffectId::XInertia, "#5e60ce"},
    {EffectId::YInertia, "#5e60ce"},  {EffectId::XSpring, "#2ca02c"},
    {EffectId::YSpring, "#2ca02c"},   {EffectId::GearLock, "#e377c2"},
    {EffectId::RollAccel, "#9467bd"}, {EffectId::PitchAccel, "#17becf"},
    {EffectId::Buff, "#bcbd22"},
};
static_assert(OneEntryPerEffect(kEffectColours), "one colour per effect, at its id");

const char* const kPhaseShades[] = {"#f3f5f9", "#e6eaf1"};

std::string Num(double value) {
    return Fixed(value, 1);
}

std::string Share(std::int32_t magnitude) {
    return Fixed(magnitude / 100.0, 1) + " %";
}

std::string Range(std::int32_t low, std::int32_t high, std::string (*text)(std::int32_t)) {
    return low == high ? text(low) : text(low) + " .. " + text(high);
}

std::string Magnitude(std::int32_t value) {
    return std::to_string(value);
}

std::string Seconds(double time) {
    return Fixed(time, 2) + " s";
}

// The plot's columns of screen space and the grid columns each one gathers.
class Columns {
public:
    Columns(const ReportBuilder& report, const Layout& layout) : report_(report), layout_(layout) {
        const double duration = report.Duration();
        const double seconds = report.Grid().ColumnSeconds();
        const auto count = static_cast<std::size_t>(layout.PlotWidth());
        for (std::size_t c = 0; c < count && duration > 0; ++c) {
            const double t0 = duration * static_cast<double>(c) / static_cast<double>(count);
            const double t1 = duration * static_cast<double>(c + 1) / static_cast<double>(count);
            const auto first =
                std::min(static_cast<std::size_t>(t0 / seconds), ColumnGrid::kColumns - 1);
            const auto end = std::clamp(static_cast<std::size_t>(std::ceil(t1 / seconds)),
                                        first + 1, ColumnGrid::kColumns);
            spans_.push_back({first, end});
        }
    }

    std::size_t Count() const { return spans_.size(); }

    ColumnGrid::Range At(std::size_t series, std::size_t column) const {
        ColumnGrid::Range range;
        for (std::size_t g = spans_[column].first; g < spans_[column].second; ++g) {
            const ColumnGrid::Range& r = report_.Grid().At(series, g);
            if (!r.any) {
                continue;
            }
            if (!range.any) {
                range = r;
            }
            range.low = std::min(range.low, r.low);
            range.high = std::max(range.high, r.high);
        }
        return range;
    }

    double X(double time) const {
        const double duration = report_.Duration();
        return layout_.left +
               (duration > 0 ? layout_.PlotWidth() * std::clamp(time / duration, 0.0, 1.0) : 0.0);
    }

    double ColumnX(std::size_t column) const { return layout_.left + static_cast<double>(column); }

private:
    const ReportBuilder& report_;
    const Layout& layout_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

// A step line through one height per column: `value(c, y)` sets column c's,
// false where the column holds nothing.
template <typename Value>
std::string StepPath(const Columns& columns, double right, Value value) {
    std::string path;
    double current = 0;
    for (std::size_t c = 0; c < columns.Count(); ++c) {
        double y = 0;
        if (!value(c, y)) {
            continue;
        }
        if (path.empty()) {
            path = "M" + Num(columns.ColumnX(c)) + " " + Num(y);
        } else if (y != current) {
            path += " H" + Num(columns.ColumnX(c)) + " V" + Num(y);
        }
        current = y;
    }
    if (!path.empty()) {
        path += " H" + Num(right);
    }
    return path;
}

// The area between `base` and each column's range, as one closed path.
std::string AreaPath(const Columns& columns, double right, std::size_t series, double base,
                     const std::function<double(double)>& y) {
    std::vector<double> top(columns.Count(), base);
    std::vector<double> bottom(columns.Count(), base);
    for (std::size_t c = 0; c < columns.Count(); ++c) {
        const ColumnGrid::Range r = columns.At(series, c);
        if (r.any) {
            top[c] = std::min(base, y(r.high));
            bottom[c] = std::max(base, y(r.low));
        }
    }
    // A pulse shorter than a column still shows: three columns wide at least.
    const std::vector<double> top1 = top;
    const std::vector<double> bottom1 = bottom;
    for (std::size_t c = 0; c < top.size(); ++c) {
        for (std::size_t n : {c - 1, c + 1}) {
            if (n < top.size()) {
                top[c] = std::min(top[c], top1[n]);
                bottom[c] = std::max(bottom[c], bottom1[n]);
            }
        }
    }
    if (std::all_of(top.begin(), top.end(), [&](double v) { return v == base; }) &&
        std::all_of(bottom.begin(), bottom.end(), [&](double v) { return v == base; })) {
        return std::string();
    }
    std::string path = "M" + Num(columns.ColumnX(0)) + " " + Num(base);
    double current = base;
    for (std::size_t c = 0; c < top.size(); ++c) {
        if (top[c] != current) {
            path += " H" + Num(columns.ColumnX(c)) + " V" + Num(top[c]);
            current = top[c];
        }
    }
    path += " H" + Num(right) + " V" + Num(bottom.back());
    current = bottom.back();
    for (std::size_t c = bottom.size(); c-- > 0;) {
        if (bottom[c] != current) {
            path += " H" + Num(columns.ColumnX(c + 1)) + " V" + Num(bottom[c]);
            current = bottom[c];
        }
    }
    path += " H" + Num(columns.ColumnX(0)) + " Z";
    return path;
}

struct Label {
    double x;
    std::string text;
};

// Labels in rows from `firstRowY`, each `step` further; returns the rows used.
int DrawLabelRows(std::string& out, const Layout& layout, const std::vector<Label>& labels,
                  int rowCount, double firstRowY, double step, const char* cssClass, bool marker) {
    std::vector<LabelSlot> slots;
    const double limit = layout.width - 2;
    for (const Label& label : labels) {
        // Beside the spot it names: after it, or before it near the right edge.
        const double width = LabelWidth(label.text, layout.font);
        const double after = label.x + 2;
        slots.push_back(
            {after + width <= limit ? after : std::max(0.0, label.x - 2 - width), width});
    }
    const std::vector<int> rows = PlaceLabels(slots, rowCount, limit, layout.font * 0.6);
    int used = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (rows[i] < 0) {
            continue;
        }
        used = std::max(used, rows[i] + 1);
        const double y = firstRowY + rows[i] * step;
        if (marker) {
            out += "<line class=\"mark\" x1=\"" + Num(labels[i].x) + "\" y1=\"" +
                   Num(y - layout.font) + "\" x2=\"" + Num(labels[i].x) + "\" y2=\"" + Num(y + 2) +
                   "\"/>\n";
        }
        out += "<text class=\"" + std::string(cssClass) + "\" x=\"" + Num(slots[i].x) + "\" y=\"" +
               Num(y) + "\">" + Escape(labels[i].text) + "</text>\n";
    }
    return used;
}

// Events that fall on one spot of the axis share a label.
std::vector<Label> EventLabels(const ReportBuilder& report, const Columns& columns) {
    std::vector<Label> labels;
    for (const TimedEvent& event : report.Events()) {
        const double x = columns.X(event.time);
        if (!labels.empty() && x - labels.back().x < 2) {
            labels.back().text += ", " + event.label;
        } else {
            labels.push_back({x, event.label});
        }
    }
    return labels;
}

class PlotWriter {
public:
    PlotWriter(const ReportBuilder& report, const Layout& layout)
        : report_(report), layout_(layout), columns_(report, layout) {}

    std::string Effects() {
        std::vector<double> heights;
        for (int e = 0; e < kEffectCount; ++e) {
            heights.push_back(layout_.laneUnit * (Signed(e) ? 2 : 1));
        }
        std::string body;
        double y = BeginLanes();
        const double lanesTop = y;
        for (int e = 0; e < kEffectCount; ++e) {
            EffectLane(body, e, y);
            y += heights[static_cast<std::size_t>(e)] + layout_.laneGap;
        }
        return Finish(body, lanesTop, y, "what each effect made the stick feel over time");
    }

    std::string Values() {
        std::string body;
        double y = BeginLanes();
        const double lanesTop = y;
        for (std::size_t v = 0; v < ReportBuilder::kValueSeriesCount; ++v) {
            ValueLaneDraw(body, v, y);
            y += layout_.valueLane + layout_.laneGap;
        }
        return Finish(body, lanesTop, y, "the flight values over time");
    }

private:
    double Right() const { return layout_.left + layout_.PlotWidth(); }
    double RowStep() const { return layout_.font + 4; }

    bool Signed(int effect) const {
        for (std::size_t series :
             {ReportBuilder::kFeltSeries + effect, ReportBuilder::kHeldSeries + effect}) {
            for (std::size_t c = 0; c < columns_.Count(); ++c) {
                const ColumnGrid::Range r = columns_.At(series, c);
                if (r.any && r.low < 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // The phase names above the lanes; returns where the lanes begin.
    double BeginLanes() {
        std::vector<Label> labels;
        for (const TimedPhase& phase : report_.Phases()) {
            labels.push_back({columns_.X(phase.start), phase.name});
        }
        const double firstRow = layout_.font + 4;
        std::string names;
        const int rows = DrawLabelRows(names, layout_, labels, layout_.phaseRows, firstRow,
                                       RowStep(), "phase-name", true);
        phaseNames_ = names;
        return firstRow + std::max(rows, 1) * RowStep();
    }

    void Bands(std::string& out, double top, double bottom) const {
        const std::vector<TimedPhase>& phases = report_.Phases();
        for (std::size_t p = 0; p < phases.size(); ++p) {
            const double x0 = columns_.X(phases[p].start);
            const double x1 = p + 1 < phases.size() ? columns_.X(phases[p + 1].start) : Right();
            out += "<rect class=\"phase\" x=\"" + Num(x0) + "\" y=\"" + Num(top) + "\" width=\"" +
                   Num(std::max(x1 - x0, 0.1)) + "\" height=\"" + Num(bottom - top) + "\" fill=\"" +
                   kPhaseShades[p % 2] + "\"><title>" + Escape(phases[p].name) +
                   "</title></rect>\n";
        }
        // The device's pauses.
        bool open = false;
        double start = 0;
        for (std::size_t c = 0; c <= columns_.Count(); ++c) {
            const bool paused =
                c < columns_.Count() && columns_.At(ReportBuilder::kPausedSeries, c).high > 0.5f;
            if (paused && !open) {
                open = true;
                start = columns_.ColumnX(c);
            } else if (!paused && open) {
                open = false;
                out += "<rect class=\"paused\" x=\"" + Num(start) + "\" y=\"" + Num(top) +
                       "\" width=\"" + Num(std::max(columns_.ColumnX(c) - start, 0.5)) +
                       "\" height=\"" + Num(bottom - top) +
                       "\"><title>device paused</title></rect>\n";
            }
        }
    }

    void EffectLane(std::string& out, int e, double top) const {
        const EffectTally& tally = report_.Effect(e);
        const bool signedLane = Signed(e);
        const double zero = top + layout_.laneUnit;
        const double bottom = signedLane ? zero + layout_.laneUnit : zero;
        const auto y = [&](double share) {
            return zero - std::clamp(share, -100.0, 100.0) / 100.0 * layout_.laneUnit;
        };
        const std::string notFelt = NotFeltReason(report_, e);
        const char* colour = notFelt.empty() ? kEffectColours[e].colour : "#9a9a9a";

        out += "<g class=\"series\" data-series=\"" + std::string(kEffectRoster[e].name) + "\">\n";
        out += "<title>" +
               Escape(std::string(kEffectRoster[e].name) + ": " + kEffectRoster[e].feel) +
               "</title>\n";
        out += "<rect class=\"lane\" x=\"" + Num(layout_.left) + "\" y=\"" + Num(top) +
               "\" width=\"" + Num(layout_.PlotWidth()) + "\" height=\"" + Num(bottom - top) +
               "\"/>\n";
        out += "<line class=\"half\" x1=\"" + Num(layout_.left) + "\" y1=\"" + Num(y(50)) +
               "\" x2=\"" + Num(Right()) + "\" y2=\"" + Num(y(50)) + "\"/>\n";
        if (signedLane) {
            out += "<line class=\"zero\" x1=\"" + Num(layout_.left) + "\" y1=\"" + Num(zero) +
                   "\" x2=\"" + Num(Right()) + "\" y2=\"" + Num(zero) + "\"/>\n";
        }
        out += "<text class=\"lane-name\" x=\"" + Num(layout_.left - 6) + "\" y=\"" +
               Num(top + layout_.laneUnit / 2 + 4) + "\">" + kEffectRoster[e].name + "</text>\n";
        // One scale for every lane: said on the first, and where a lane goes below 0.
        if (e == 0 || signedLane) {
            out += ScaleText(top + layout_.font - 2, "100 %");
            out += ScaleText(zero + (signedLane ? layout_.font / 2 - 1 : 0), "0");
        }
        if (signedLane) {
            out += ScaleText(bottom, "-100 %");
        }

        // An effect the device has no object for holds nothing.
        const bool holds = tally.createTried && tally.createResult >= 0;
        const std::string held =
            !holds ? std::string() : StepPath(columns_, Right(), [&](std::size_t c, double& v) {
                const ColumnGrid::Range r = columns_.At(ReportBuilder::kHeldSeries + e, c);
                v = y(r.high);
                return r.any;
            });
        if (!held.empty()) {
            out += "<path class=\"held\" stroke=\"" + std::string(colour) + "\" d=\"" + held +
                   "\"/>\n";
        }
        const std::string felt =
            AreaPath(columns_, Right(), ReportBuilder::kFeltSeries + e, zero, y);
        if (!felt.empty()) {
            out += "<path class=\"felt\" fill=\"" + std::string(colour) + "\" stroke=\"" + colour +
                   "\" d=\"" + felt + "\"/>\n";
        }
        const std::string note = LaneNote(e);
        if (!note.empty()) {
            out += "<text class=\"lane-note\" x=\"" + Num(layout_.left + 6) + "\" y=\"" +
                   Num(top + layout_.laneUnit / 2 + 4) + "\">" + Escape(note) + "</text>\n";
        }
        out += "</g>\n";
    }

    // The few words a lane has room for; the table says it in full.
    std::string LaneNote(int e) const {
        const EffectTally& tally = report_.Effect(e);
        if (tally.everPlayed) {
            return NotFeltReason(report_, e).empty() ? std::string()
                                                     : "not felt: one actuated axis";
        }
        if (!report_.JoystickFound()) {
            return "never played: no joystick";
        }
        if (tally.createTried && tally.createResult < 0) {
            return "refused by the device: " + ResultNameOrHex(tally.createResult);
        }
        return "never played";
    }

    void ValueLaneDraw(std::string& out, std::size_t v, double top) const {
        const std::size_t series = ReportBuilder::kValueSeries + v;
        double low = 0;
        double high = 0;
        for (std::size_t c = 0; c < columns_.Count(); ++c) {
            const ColumnGrid::Range r = columns_.At(series, c);
            if (r.any) {
                low = std::min(low, static_cast<double>(r.low));
                high = std::max(high, static_cast<double>(r.high));
            }
        }
        const double span = high - low > 0 ? high - low : 1.0;
        const double height = layout_.valueLane;
        const auto y = [&](double value) { return top + height - (value - low) / span * height; };
        const FlightValue& drawn = FlightValueOf(kDrawnValues[v]);
        const ValueLane& lane = BindingOf(drawn.id).lane;
        const std::string unit = *drawn.unit == '\0' ? "" : std::string(" ") + drawn.unit;
        out += "<g class=\"series\" data-series=\"" + std::string(drawn.column) + "\">\n";
        out += "<rect class=\"lane\" x=\"" + Num(layout_.left) + "\" y=\"" + Num(top) +
               "\" width=\"" + Num(layout_.PlotWidth()) + "\" height=\"" + Num(height) + "\"/>\n";
        out += "<text class=\"lane-name\" x=\"" + Num(layout_.left - 6) + "\" y=\"" +
               Num(top + height / 2 + 4) + "\">" + lane.label + "</text>\n";
        const auto valueText = [&](double value) {
            return Fixed(value, value == std::floor(value) ? 0 : 2) + unit;
        };
        out += ScaleText(top + layout_.font - 2, valueText(high));
        if (low < 0) {
            out += ScaleText(top + height, valueText(low));
            out += "<line class=\"zero\" x1=\"" + Num(layout_.left) + "\" y1=\"" + Num(y(0)) +
                   "\" x2=\"" + Num(Right()) + "\" y2=\"" + Num(y(0)) + "\"/>\n";
        }
        const std::string path = AreaPath(columns_, Right(), series, y(0), y);
        const std::string line = StepPath(columns_, Right(), [&](std::size_t c, double& value) {
            const ColumnGrid::Range r = columns_.At(series, c);
            value = y(r.high);
            return r.any;
        });
        if (!path.empty()) {
            out += "<path class=\"value-area\" fill=\"" + std::string(lane.colour) + "\" d=\"" +
                   path + "\"/>\n";
        }
        out += "<path class=\"level\" stroke=\"" + std::string(lane.colour) + "\" d=\"" +
               (line.empty() ? "M0 0" : line) + "\"/>\n";
        out += "</g>\n";
    }

    std::string ScaleText(double y, const std::string& text) const {
        return "<text class=\"scale\" x=\"" + Num(Right() + 4) + "\" y=\"" + Num(y) + "\">" +
               Escape(text) + "</text>\n";
    }

    // The bands, events, axis and event names around the lanes drawn.
    std::string Finish(const std::string& lanes, double top, double bottom,
                       const std::string& title) {
        std::string inner;
        Bands(inner, top - 2, bottom - layout_.laneGap + 2);
        inner += phaseNames_;
        inner += lanes;
        const std::vector<Label> events = EventLabels(report_, columns_);
        for (const Label& event : events) {
            inner += "<line class=\"event\" x1=\"" + Num(event.x) + "\" y1=\"" + Num(top - 2) +
                     "\" x2=\"" + Num(event.x) + "\" y2=\"" + Num(bottom) + "\"><title>" +
                     Escape(event.text) + "</title></line>\n";
        }
        // The time axis.
        const double axis = bottom;
        // Room for a label and a gap between labels; five marks at least.
        const auto maxTicks = std::max<std::size_t>(
            5, static_cast<std::size_t>(layout_.PlotWidth() / (layout_.font * 5.5)));
        const TimeTicks ticks = ChooseTimeTicks(report_.Duration(), maxTicks);
        inner += "<line class=\"axis\" x1=\"" + Num(layout_.left) + "\" y1=\"" + Num(axis) +
                 "\" x2=\"" + Num(Right()) + "\" y2=\"" + Num(axis) + "\"/>\n";
        for (std::size_t i = 0; i < ticks.times.size(); ++i) {
            const double x = columns_.X(ticks.times[i]);
            inner += "<line class=\"axis\" x1=\"" + Num(x) + "\" y1=\"" + Num(axis) + "\" x2=\"" +
                     Num(x) + "\" y2=\"" + Num(axis + 4) + "\"/>\n";
            inner += "<text class=\"tick\" x=\"" + Num(x) + "\" y=\"" +
                     Num(axis + 6 + layout_.font) + "\">" + Escape(ticks.labels[i]) + "</text>\n";
        }
        const double titleY = axis + 10 + 2 * layout_.font;
        inner += "<text class=\"axis-title\" x=\"" + Num(layout_.left + layout_.PlotWidth() / 2) +
                 "\" y=\"" + Num(titleY) + "\">" + Escape(ticks.title) + "</text>\n";
        const double eventsY = titleY + layout_.font + 8;
        const int rows = DrawLabelRows(inner, layout_, events, layout_.eventRows, eventsY,
                                       RowStep(), "event-name", true);
        const double height = eventsY + std::max(rows, 0) * RowStep() + 4;

        std::string out = "<svg class=\"plot " + std::string(layout_.name) +
                          "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                          Num(layout_.width) + " " + Num(height) + "\" role=\"img\" aria-label=\"" +
                          Escape(title) + "\">\n";
        out += "<style>text { font-size: " + Num(layout_.font) + "px; }</style>\n";
        out += inner;
        out += "</svg>\n";
        return out;
    }

    const ReportBuilder& report_;
    const Layout& layout_;
    Columns columns_;
    std::string phaseNames_;
};

const char kStyle[] = R"(<style>
body { font: 14px/1.45 system-ui, sans-serif; margin: 20px; color: #222; max-width: 1400px; }
h1 { font-size: 20px; margin: 0 0 4px; }
h2 { font-size: 16px; margin: 22px 0 6px; }
.meta { color: #555; margin: 0 0 10px; }
.finding { border-left: 4px solid #d08700; background: #fff6e0; padding: 6px 10px; margin: 8px 0; }
.finding.alert { border-color: #c0392b; background: #fdecea; }
.legend { display: flex; flex-wrap: wrap; gap: 4px 18px; margin: 4px 0 8px; color: #444; font-size: 13px; }
.legend span { display: inline-flex; align-items: center; gap: 6px; }
.swatch { display: inline-block; width: 22px; height: 12px; border: 1px solid #999; }
.swatch.felt { background: #1f77b4; opacity: 0.55; border-color: #1f77b4; }
.swatch.held { height: 0; border: 0; border-top: 2px dashed #1f77b4; opacity: 0.6; }
.swatch.phase { background: linear-gradient(90deg, #f3f5f9 50%, #e6eaf1 50%); }
.swatch.paused { background: #f6c7c7; border-color: #e29b9b; }
.swatch.event { width: 0; height: 14px; border: 0; border-left: 2px dashed #c33; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; }
th, td { padding: 3px 10px; border-bottom: 1px solid #ddd; text-align: left; vertical-align: top;
         white-space: nowrap; }
td.note { white-space: normal; min-width: 14em; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
svg.plot { display: block; width: 100%; height: auto; }
svg.narrow { display: none; }
svg text { font-family: system-ui, sans-serif; fill: #333; }
svg .lane-name { text-anchor: end; }
svg .lane-note { fill: #555; font-style: italic; }
svg .phase-name { fill: #555; }
svg .event-name { fill: #a33; }
svg .tick, svg .axis-title { text-anchor: middle; }
svg .axis-title { fill: #555; }
svg .lane { fill: none; stroke: #ccc; }
svg .half { stroke: #e4e4e4; }
svg .paused { fill: #f6c7c7; opacity: 0.7; }
svg .felt { fill-opacity: 0.45; stroke-width: 0.8; }
svg .held { fill: none; stroke-width: 1; stroke-dasharray: 3 2; opacity: 0.55; }
svg .level { fill: none; stroke-width: 1.3; }
svg .value-area { fill-opacity: 0.12; stroke: none; }
svg .zero { stroke: #bbb; stroke-dasharray: 2 2; }
svg .axis, svg .mark { stroke: #888; }
svg .event { stroke: #c33; stroke-width: 0.8; stroke-dasharray: 3 3; }
@media (max-width: 760px) {
  body { margin: 10px; }
  svg.wide { display: none; }
  svg.narrow { display: block; }
}
</style>
)";

void Findings(std::string& out, const ReportBuilder& report) {
    if (!report.JoystickFound()) {
        std::string said;
        for (const TimedMessage& message : report.Messages()) {
            said += " The plug-in showed &ldquo;" + Escape(message.text) + "&rdquo;.";
        }
        out += "<p class=\"finding alert\"><strong>No joystick was found:</strong> the plug-in "
               "created no effect and the stick felt nothing." +
               said + "</p>\n";
        return;
    }
    if (report.OneActuatedAxis()) {
        std::string effects;
        for (int e = 0; e < kEffectCount; ++e) {
            if (StickAxisOf(kEffectRoster[e]) == 'Y') {
                effects += std::string(effects.empty() ? "" : ", ") + kEffectRoster[e].name;
            }
        }
        out += "<p class=\"finding\"><strong>The stick has only one actuated axis (X)</strong> "
               "(the plug-in logged &ldquo;**** g_dwNumForceFeedbackAxis &lt; 2 !&rdquo;): the "
               "effects along Y (" +
               effects + ") are sent to the device but not felt.</p>\n";
    }
    const std::string refused = RefusedEffects(report);
    if (!refused.empty()) {
        out += "<p class=\"finding\"><strong>The device refused to create</strong> " + refused +
               ": these effects never played.</p>\n";
    }
}

void EffectTable(std::string& out, const ReportBuilder& report) {
    // What was felt first, so that a narrow screen shows it before scrolling.
    out += "<div class=\"scroll\"><table>\n<tr><th>effect</th><th>felt (share of full "
           "force)</th><th>playing (share of the flight)</th><th>starts</th><th>pauses</th>"
           "<th>magnitude</th><th>note</th><th>role</th><th>plug-in name</th></tr>\n";
    const double duration = report.Duration() > 0 ? report.Duration() : 1;
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectTally& s = report.Effect(e);
        out += "<tr><td>" + std::string(kEffectRoster[e].name) + "</td>";
        const std::string counts = "<td class=\"n\">" + std::to_string(s.starts) +
                                   "</td><td class=\"n\">" + std::to_string(s.pauses) + "</td>";
        if (s.everPlayed) {
            out += "<td class=\"n\">" + Escape(Range(s.lowest, s.highest, Share)) +
                   "</td><td class=\"n\">" + Fixed(100.0 * s.secondsPlaying / duration, 1) +
                   " %</td>" + counts + "<td class=\"n\">" +
                   Escape(Range(s.lowest, s.highest, Magnitude)) + "</td>";
        } else {
            out += "<td colspan=\"2\">never played</td>" + counts + "<td></td>";
        }
        const std::string note =
            s.everPlayed ? NotFeltReason(report, e) : NeverPlayedReason(report, e);
        out += "<td class=\"note\">" + Escape(note) + "</td><td>" + Escape(kEffectRoster[e].feel) +
               "</td><td>" + kEffectRoster[e].global + "</td></tr>\n";
    }
    out += "</table></div>\n";
    out += "<p class=\"meta\">Starts count the plug-in's Start calls the device accepted; "
           "pauses count the device pauses that came while the effect played (the device was "
           "paused " +
           std::to_string(report.DevicePauses()) + " times, " + Fixed(report.SecondsPaused(), 1) +
           " s in all).</p>\n";
}

// A table of times and what happened: every column but the last holds a
// time or a duration and is right-aligned.
void TimeTable(std::string& out, const char* title, const std::vector<std::string>& headings,
               const std::vector<std::vector<std::string>>& rows) {
    out += "<h2>" + std::string(title) + "</h2>\n<div class=\"scroll\"><table>\n<tr>";
    for (const std::string& heading : headings) {
        out += "<th>" + heading + "</th>";
    }
    out += "</tr>\n";
    for (const std::vector<std::string>& row : rows) {
        out += "<tr>";
        for (std::size_t c = 0; c < row.size(); ++c) {
            out += (c + 1 < row.size() ? "<td class=\"n\">" : "<td>") + row[c] + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table></div>\n";
}

} // namespace

std::string ReportHtml(const ReportBuilder& report) {
    const ReportHeading& heading = report.Heading();
    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>Haptiwing replay: " + Escape(heading.flightName) + "</title>\n";
    out += kStyle;
    out += "</head>\n<body>\n";
    out += "<h1>What the stick felt: " + Escape(heading.flightName) + "</h1>\n";
    out += "<p class=\"meta\">" + std::to_string(report.Frames()) + " frames, " +
           Fixed(report.Duration(), 1) + " s &middot; " + Escape(AircraftLine(report)) +
           " &middot; stick " + Escape(heading.stick) + "</p>\n";
    Findings(out, report);

    out += "<h2>What each effect made the stick feel</h2>\n";
    out += "<div class=\"legend\">"
           "<span><i class=\"swatch felt\"></i>felt: the force while the effect plays, as a "
           "share of full force (each lane runs from 0 to 100 %, DirectInput's 10000; a push "
           "that changes direction also down to -100 %)</span>"
           "<span><i class=\"swatch held\"></i>held: the level the device holds, also while "
           "the effect does not play</span>"
           "<span><i class=\"swatch phase\"></i>phases (names above)</span>"
           "<span><i class=\"swatch paused\"></i>device paused</span>"
           "<span><i class=\"swatch event\"></i>events (names below the time axis)</span>"
           "</div>\n";
    out += PlotWriter(report, kWide).Effects();
    out += PlotWriter(report, kNarrow).Effects();

    out += "<h2>Flight values</h2>\n";
    out += PlotWriter(report, kWide).Values();
    out += PlotWriter(report, kNarrow).Values();

    out += "<h2>Effects</h2>\n";
    EffectTable(out, report);

    std::vector<std::vector<std::string>> rows;
    for (const TimedPhase& phase : report.Phases()) {
        rows.push_back({Seconds(phase.start), Escape(phase.name)});
    }
    TimeTable(out, "Phases", {"from", "phase"}, rows);
    rows.clear();
    for (const TimedEvent& event : report.Events()) {
        rows.push_back({Seconds(event.time), Escape(event.label)});
    }
    TimeTable(out, "Events", {"time", "event"}, rows);
    rows.clear();
    for (const TimedMessage& message : report.Messages()) {
        rows.push_back(
            {Seconds(message.time), std::to_string(message.seconds) + " s", Escape(message.text)});
    }
    TimeTable(out, "On-screen messages", {"time", "shown for", "text"}, rows);
    out += "</body>\n</html>\n";
    return out;
}

} // namespace hsim
