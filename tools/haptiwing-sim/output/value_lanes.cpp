/*
 * Appends one flight value's lane to the report as an SVG group. The lane's scale comes first:
 * SpanOf finds the lowest and highest value over the columns, and one mapping from value to height
 * follows from it. The frame, the labels, the filled area and the line then all use that mapping,
 * as do the two extra speed lines of the air speed's lane. The elements are appended in painting
 * order, so later ones lie over earlier ones.
 */
#include "output/value_lanes.h"

#include "input/flight_value_bindings.h"
#include "output/plot_paths.h"
#include "output/report_builder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace hsim {

namespace {

// The lowest and highest value a series takes, 0 included.
struct ValueSpan {
    // Both ends start at 0, which is what keeps 0 in the span: values from 120 to 180 give 0 to
    // 180, values from -8 to -2 give -8 to 0.
    double low = 0;
    double high = 0;
};

ValueSpan SpanOf(const Columns& columns, std::initializer_list<std::size_t> series) {
    ValueSpan span;
    for (const std::size_t s : series) {
        for (std::size_t c = 0; c < columns.Count(); ++c) {
            const ColumnGrid::Range r = columns.At(s, c);
            // A column without a value is skipped, so a series with none at all leaves the span at
            // 0 to 0.
            if (r.any) {
                span.low = std::min(span.low, static_cast<double>(r.low));
                span.high = std::max(span.high, static_cast<double>(r.high));
            }
        }
    }
    return span;
}

// A line of speeds drawn over the air speed's lane, with what it stands for.
template <typename Y>
void SpeedLine(std::string& out, const PlotArea& area, std::size_t series, const char* cssClass,
               Y y, const char* title) {
    const std::string line = HighestPath(area.columns, area.Right(), series, y);
    // An empty path writes no element at all, so no title is left without a line.
    if (!line.empty()) {
        out += "<path class=\"" + std::string(cssClass) + "\" d=\"" + line + "\"><title>" + title +
               "</title></path>\n";
    }
}

} // namespace

void DrawValueLane(std::string& out, const PlotArea& area, std::size_t v, double top) {
    const Layout& layout = area.layout;
    // `v` counts in kDrawnValues and, from kValueSeries on, in the columns' series: both must keep
    // the same order.
    const std::size_t series = ReportBuilder::kValueSeries + v;
    // The air speed's lane also shows the stall speed and the buffet's onset.
    const bool airSpeed = kDrawnValues[v] == FlightValueId::AirSpeed;
    const ValueSpan extent = airSpeed ? SpanOf(area.columns, {series, ReportBuilder::kStallSeries,
                                                              ReportBuilder::kBuffetOnsetSeries})
                                      : SpanOf(area.columns, {series});
    const double low = extent.low;
    const double high = extent.high;
    // The two ends are equal only when both are 0; a span of 1 then avoids a division by zero and
    // puts the line on the lane's bottom edge.
    const double span = high - low > 0 ? high - low : 1.0;
    const double height = layout.valueLane;
    // SVG's y grows downwards, hence the subtraction. With low -50, high 150 and a height of 40,
    // the value 0 lies at top + 40 - 50 / 200 * 40 = top + 30.
    const auto y = [&](double value) { return top + height - (value - low) / span * height; };
    const FlightValue& drawn = FlightValueOf(kDrawnValues[v]);
    const ValueLane& lane = BindingOf(drawn.id).lane;
    const std::string unit = *drawn.unit == '\0' ? "" : std::string(" ") + drawn.unit;
    out += "<g class=\"series\" data-series=\"" + std::string(drawn.column) + "\">\n";
    out += "<rect class=\"lane\" x=\"" + Num(layout.left) + "\" y=\"" + Num(top) + "\" width=\"" +
           Num(layout.PlotWidth()) + "\" height=\"" + Num(height) + "\"/>\n";
    out += "<text class=\"lane-name\" x=\"" + Num(layout.left - 6) + "\" y=\"" +
           Num(top + height / 2 + 4) + "\">" + lane.label + "</text>\n";
    const auto valueText = [&](double value) {
        return Fixed(value, value == std::floor(value) ? 0 : 2) + unit;
    };
    out += area.ScaleText(top + layout.font - 2, valueText(high));
    // Without negative values low is 0 and the bottom edge is the zero line, so neither needs
    // drawing.
    if (low < 0) {
        out += area.ScaleText(top + height, valueText(low));
        out += area.Across("zero", y(0));
    }
    const std::string path = AreaPath(area.columns, area.Right(), series, y(0), y);
    const std::string line = HighestPath(area.columns, area.Right(), series, y);
    if (!path.empty()) {
        out += "<path class=\"value-area\" fill=\"" + std::string(lane.colour) + "\" d=\"" + path +
               "\"/>\n";
    }
    // This path is written even without values: "M0 0" only moves the pen and draws nothing.
    out += "<path class=\"level\" stroke=\"" + std::string(lane.colour) + "\" d=\"" +
           (line.empty() ? "M0 0" : line) + "\"/>\n";
    // These lines share the lane's y, which is why their series were counted in the extent above;
    // otherwise they could leave the lane.
    if (airSpeed) {
        SpeedLine(out, area, ReportBuilder::kStallSeries, "stall", y,
                  "the stall speed the plug-in works with (it moves with the flaps)");
        SpeedLine(out, area, ReportBuilder::kBuffetOnsetSeries, "buffet-onset", y,
                  "the buffet's onset, 20 km/h above the stall speed: below it the stick "
                  "shakes");
    }
    out += "</g>\n";
}

} // namespace hsim
