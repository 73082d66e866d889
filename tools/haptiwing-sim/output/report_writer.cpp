#include "output/report_writer.h"

#include "output/flight_summary.h"
#include "output/number_format.h"
#include "output/trace_writer.h"

#include <algorithm>
#include <functional>

namespace hsim {

namespace {

constexpr double kLeft = 150; // room for the lane labels
constexpr double kPlotWidth = 1000;
constexpr double kRight = 70; // room for the scale labels
constexpr double kLaneHeight = 34;
constexpr double kLaneGap = 6;
constexpr double kTop = 110;       // room for the phase names
constexpr double kEventRoom = 150; // below the flight values: the event names
constexpr double kWidth = kLeft + kPlotWidth + kRight;

const char* const kPhaseShades[] = {"#f4f6fa", "#e8ecf3"};

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Num(double value) {
    return Fixed(value, 1);
}

// A series of one value per frame, drawn in a lane of the plot: per pixel
// column its lowest and highest value, so that an hour of frames stays a
// path of a few thousand points and no spike is lost.
struct Lane {
    std::string id;
    std::string label;
    std::string unit;
    std::string colour;
    std::function<double(std::size_t)> value;
    std::function<bool(std::size_t)> active; // shaded where true; may be empty
};

class Plot {
public:
    Plot(const Flight& flight, std::size_t frames) : flight_(flight), frames_(frames) {}

    double X(std::size_t frame) const {
        return kLeft + (frames_ == 0 ? 0.0
                                     : kPlotWidth * static_cast<double>(frame) /
                                           static_cast<double>(frames_));
    }

    double Height(std::size_t lanes, double below) const {
        return kTop + lanes * (kLaneHeight + kLaneGap) + 24 + below;
    }

    // `below`: extra room under the time axis.
    void Begin(std::string& out, std::size_t lanes, double below, const std::string& title) const {
        const double height = Height(lanes, below);
        const double bandHeight = lanes * (kLaneHeight + kLaneGap) + 4;
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
               Num(height) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) +
               "\" role=\"img\" aria-label=\"" + Escape(title) + "\">\n";
        // Phases as alternating bands, their names above the plot.
        for (std::size_t p = 0; p < flight_.phases.size(); ++p) {
            const std::size_t first = flight_.phases[p].firstFrame;
            const std::size_t last =
                p + 1 < flight_.phases.size() ? flight_.phases[p + 1].firstFrame : frames_;
            const double x0 = X(first);
            const double x1 = X(last);
            out += "<rect class=\"phase\" x=\"" + Num(x0) + "\" y=\"" + Num(kTop - 4) +
                   "\" width=\"" + Num(std::max(x1 - x0, 0.1)) + "\" height=\"" + Num(bandHeight) +
                   "\" fill=\"" + kPhaseShades[p % 2] + "\"><title>" +
                   Escape(flight_.phases[p].name) + "</title></rect>\n";
            out += "<text class=\"phase-name\" transform=\"translate(" + Num(x0 + 3) + "," +
                   Num(kTop - 8) + ") rotate(-55)\">" + Escape(flight_.phases[p].name) +
                   "</text>\n";
        }
    }

    void Events(std::string& out, std::size_t lanes, bool labels) const {
        const double bottom = kTop + lanes * (kLaneHeight + kLaneGap);
        const std::vector<MarkedEvent> events = FlightEvents(flight_);
        for (std::size_t i = 0; i < events.size(); ++i) {
            const MarkedEvent& event = events[i];
            const double x = X(event.frame - 1);
            out += "<line class=\"event\" x1=\"" + Num(x) + "\" y1=\"" + Num(kTop - 4) +
                   "\" x2=\"" + Num(x) + "\" y2=\"" + Num(bottom) + "\"><title>" +
                   Escape(Fixed(FrameEndTime(flight_, event.frame), 2) + " s: " + event.label) +
                   "</title></line>\n";
            if (!labels) {
                continue;
            }
            // Events a few pixels apart share one name below the axis.
            std::string label = event.label;
            while (i + 1 < events.size() && X(events[i + 1].frame - 1) - x < 6) {
                label += ", " + events[++i].label;
            }
            out += "<text class=\"event-name\" transform=\"translate(" + Num(x - 3) + "," +
                   Num(bottom + 32) + ") rotate(55)\">" + Escape(label) + "</text>\n";
        }
    }

    void DrawLane(std::string& out, std::size_t index, const Lane& lane) const {
        const double top = kTop + index * (kLaneHeight + kLaneGap);
        double low = 0.0;
        double high = 0.0;
        for (std::size_t f = 0; f < frames_; ++f) {
            const double v = lane.value(f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        const double span = high - low > 0 ? high - low : 1.0;
        const auto Y = [&](double v) { return top + kLaneHeight - (v - low) / span * kLaneHeight; };

        out += "<g class=\"series\" data-series=\"" + Escape(lane.id) + "\">\n";
        out += "<rect class=\"lane\" x=\"" + Num(kLeft) + "\" y=\"" + Num(top) + "\" width=\"" +
               Num(kPlotWidth) + "\" height=\"" + Num(kLaneHeight) + "\"/>\n";
        out += "<text class=\"lane-name\" x=\"" + Num(kLeft - 8) + "\" y=\"" +
               Num(top + kLaneHeight / 2 + 4) + "\">" + Escape(lane.label) + "</text>\n";
        out += "<text class=\"scale\" x=\"" + Num(kLeft + kPlotWidth + 4) + "\" y=\"" +
               Num(top + 9) + "\">" +
               Escape(Fixed(high, high == static_cast<long long>(high) ? 0 : 2) + lane.unit) +
               "</text>\n";
        if (low < 0) {
            out += "<text class=\"scale\" x=\"" + Num(kLeft + kPlotWidth + 4) + "\" y=\"" +
                   Num(top + kLaneHeight) + "\">" +
                   Escape(Fixed(low, low == static_cast<long long>(low) ? 0 : 2) + lane.unit) +
                   "</text>\n";
            out += "<line class=\"zero\" x1=\"" + Num(kLeft) + "\" y1=\"" + Num(Y(0)) + "\" x2=\"" +
                   Num(kLeft + kPlotWidth) + "\" y2=\"" + Num(Y(0)) + "\"/>\n";
        }

        const std::size_t columns = static_cast<std::size_t>(kPlotWidth);
        std::string path;
        std::string shade;
        bool shading = false;
        double shadeStart = 0;
        for (std::size_t c = 0; c < columns && frames_ > 0; ++c) {
            const std::size_t first = c * frames_ / columns;
            const std::size_t last = std::max(first + 1, (c + 1) * frames_ / columns);
            if (first >= frames_) {
                break;
            }
            double lo = lane.value(first);
            double hi = lo;
            bool active = false;
            for (std::size_t f = first; f < last && f < frames_; ++f) {
                const double v = lane.value(f);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                active = active || (lane.active && lane.active(f));
            }
            const double x = kLeft + static_cast<double>(c);
            path += path.empty() ? "M" : " L";
            path += Num(x) + " " + Num(Y(hi));
            if (lo != hi) {
                path += " L" + Num(x) + " " + Num(Y(lo));
            }
            if (active && !shading) {
                shading = true;
                shadeStart = x;
            }
            if (!active && shading) {
                shading = false;
                shade += "<rect class=\"plays\" x=\"" + Num(shadeStart) + "\" y=\"" + Num(top) +
                         "\" width=\"" + Num(x - shadeStart) + "\" height=\"" + Num(kLaneHeight) +
                         "\"/>\n";
            }
        }
        if (shading) {
            shade += "<rect class=\"plays\" x=\"" + Num(shadeStart) + "\" y=\"" + Num(top) +
                     "\" width=\"" + Num(kLeft + kPlotWidth - shadeStart) + "\" height=\"" +
                     Num(kLaneHeight) + "\"/>\n";
        }
        out += shade;
        out += "<path class=\"level\" stroke=\"" + lane.colour + "\" d=\"" + path + "\"/>\n";
        out += "</g>\n";
    }

    void TimeAxis(std::string& out, std::size_t lanes) const {
        const double y = kTop + lanes * (kLaneHeight + kLaneGap);
        const double duration = FrameEndTime(flight_, frames_);
        double step = 10;
        for (double candidate : {10.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0}) {
            step = candidate;
            if (duration / candidate <= 14) {
                break;
            }
        }
        for (double t = 0; t <= duration; t += step) {
            // The frame nearest this time, for an exact place on the axis.
            std::size_t frame = 0;
            while (frame < frames_ && flight_.frames[frame].time < t) {
                ++frame;
            }
            out += "<text class=\"tick\" x=\"" + Num(X(frame)) + "\" y=\"" + Num(y + 22) + "\">" +
                   Fixed(t, 0) + " s</text>\n";
        }
    }

private:
    const Flight& flight_;
    std::size_t frames_;
};

const char* const kEffectColours[kEffectCount] = {
    "#8c564b", "#d62728", "#ff7f0e", "#1f77b4", "#1f77b4", "#7f7f7f", "#7f7f7f",
    "#2ca02c", "#2ca02c", "#e377c2", "#9467bd", "#17becf", "#bcbd22"};

const char kStyle[] = R"(<style>
body { font: 14px/1.4 system-ui, sans-serif; margin: 24px; color: #222; }
h1 { font-size: 20px; margin: 0 0 4px; }
h2 { font-size: 16px; margin: 24px 0 6px; }
.meta { color: #555; margin: 0 0 12px; }
table { border-collapse: collapse; }
th, td { padding: 3px 10px; border-bottom: 1px solid #ddd; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
svg text { font: 11px system-ui, sans-serif; fill: #333; }
svg .lane-name { text-anchor: end; font-size: 12px; }
svg .phase-name { font-size: 10px; fill: #555; }
svg .event-name { font-size: 10px; fill: #a33; }
svg .tick { text-anchor: middle; }
svg .lane { fill: none; stroke: #ccc; }
svg .plays { fill: #fff3c4; opacity: 0.8; }
svg .level { fill: none; stroke-width: 1.3; }
svg .zero { stroke: #bbb; stroke-dasharray: 2 2; }
svg .event { stroke: #c33; stroke-width: 0.8; stroke-dasharray: 3 3; }
</style>
)";

} // namespace

std::string ReportHtml(const Flight& flight, const FlightRecord& record) {
    const std::size_t frames = std::min(flight.frames.size(), record.frames.size());
    const Plot plot(flight, frames);
    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>Haptiwing replay: " + Escape(flight.name) + "</title>\n";
    out += kStyle;
    out += "</head>\n<body>\n";
    out += "<h1>What the stick felt: " + Escape(flight.name) + "</h1>\n";
    out += "<p class=\"meta\">" + std::to_string(frames) + " frames, " +
           Fixed(FrameEndTime(flight, frames), 1) + " s &middot; aircraft &ldquo;" +
           Escape(record.aircraft) + "&rdquo; &middot; stick " + Escape(record.stick) +
           " &middot; " + Escape(record.iniName) + "</p>\n";

    out += "<h2>Effect levels</h2>\n<p class=\"meta\">The magnitude each effect holds on the "
           "device; shaded while it plays. Phases are the bands, events the dashed lines.</p>\n";
    std::vector<Lane> effects;
    for (int e = 0; e < kEffectCount; ++e) {
        effects.push_back({kEffectRoster[e].name, kEffectRoster[e].name, "", kEffectColours[e],
                           [&record, e](std::size_t f) {
                               return static_cast<double>(record.frames[f].magnitude[e]);
                           },
                           [&record, e](std::size_t f) { return record.frames[f].Plays(e); }});
    }
    plot.Begin(out, effects.size(), 0, "effect levels over time");
    for (std::size_t i = 0; i < effects.size(); ++i) {
        plot.DrawLane(out, i, effects[i]);
    }
    plot.Events(out, effects.size(), false);
    plot.TimeAxis(out, effects.size());
    out += "</svg>\n";

    out += "<h2>Flight values</h2>\n";
    const auto value = [&flight](auto member) {
        return [&flight, member](std::size_t f) {
            return static_cast<double>(flight.frames[f].*member);
        };
    };
    const std::vector<Lane> values = {
        {"air_speed", "air speed", " km/h", "#1f77b4", value(&FlightFrame::airSpeed), {}},
        {"vertical_speed",
         "vertical speed",
         " m/s",
         "#ff7f0e",
         value(&FlightFrame::verticalSpeed),
         {}},
        {"pitch", "pitch", " rad", "#17becf", value(&FlightFrame::pitch), {}},
        {"roll", "roll", " rad", "#9467bd", value(&FlightFrame::roll), {}},
        {"on_ground", "on ground", "", "#8c564b", value(&FlightFrame::onGround), {}},
        {"gear_up", "gear up", "", "#e377c2", value(&FlightFrame::gearUp), {}},
        {"gear_down", "gear down", "", "#e377c2", value(&FlightFrame::gearDown), {}},
        {"flaps", "flaps", "", "#2ca02c", value(&FlightFrame::flaps), {}},
        {"ground", "surface kind", "", "#7f7f7f", value(&FlightFrame::groundType), {}},
    };
    plot.Begin(out, values.size(), kEventRoom, "flight values over time");
    for (std::size_t i = 0; i < values.size(); ++i) {
        plot.DrawLane(out, i, values[i]);
    }
    plot.Events(out, values.size(), true);
    plot.TimeAxis(out, values.size());
    out += "</svg>\n";

    out += "<h2>Summary</h2>\n<table>\n<tr><th>effect</th><th>plug-in name</th><th>role</th>"
           "<th>lowest</th><th>highest</th><th>playing</th><th>starts</th></tr>\n";
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectSummary s = SummariseEffect(record, e);
        out += "<tr><td>" + std::string(kEffectRoster[e].name) + "</td><td>" +
               kEffectRoster[e].global + "</td><td>" + Escape(kEffectRoster[e].feel) + "</td>";
        if (s.everPlayed) {
            out += "<td class=\"n\">" + std::to_string(s.minimum) + "</td><td class=\"n\">" +
                   std::to_string(s.maximum) + "</td><td class=\"n\">" +
                   Fixed(100.0 * s.framesPlaying / std::max<std::size_t>(frames, 1), 1) +
                   " %</td><td class=\"n\">" + std::to_string(s.starts) + "</td>";
        } else {
            out += "<td colspan=\"4\">never played</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n";

    out += "<h2>Events</h2>\n<table>\n<tr><th>time</th><th>event</th></tr>\n";
    for (const MarkedEvent& event : FlightEvents(flight)) {
        out += "<tr><td class=\"n\">" + Fixed(FrameEndTime(flight, event.frame), 2) +
               " s</td><td>" + Escape(event.label) + "</td></tr>\n";
    }
    out += "</table>\n";

    out += "<h2>On-screen messages</h2>\n<table>\n<tr><th>time</th><th>shown for</th>"
           "<th>text</th></tr>\n";
    for (const MessageRecord& message : record.messages) {
        out += "<tr><td class=\"n\">" + Fixed(FrameEndTime(flight, message.frame), 2) +
               " s</td><td class=\"n\">" + std::to_string(message.seconds) + " s</td><td>" +
               Escape(message.text) + "</td></tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return out;
}

} // namespace hsim
