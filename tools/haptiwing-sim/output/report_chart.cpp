/*
 * Turns a ReportBuilder's flight into the ChartPage behind the interactive charts. The lanes built
 * here hold no samples, only the numbers of the series they draw, so the index arithmetic has to
 * agree with the offsets ReportBuilder defines. ReportChart appends the effect lanes, then the
 * axis views, then the flight values, and last the events, phases and pauses.
 */
#include "output/report_chart.h"

#include "output/effect_colours.h"
#include "output/report_builder.h"

#include <utility>

namespace hsim {

ChartLane FlightValueChartLane(FlightValueId id, std::size_t series) {
    const FlightValue& value = FlightValueOf(id);
    const FlightValueBinding& binding = BindingOf(id);
    // The unit carries its own leading space, as the " %" of the other lanes does; a value without
    // a unit gets an empty string instead of a lone space.
    const std::string unit = *value.unit == '\0' ? "" : std::string(" ") + value.unit;
    return {value.column,
            binding.lane.label,
            unit,
            binding.lane.colour,
            {series},
            1,
            binding.traceDecimals,
            false,
            false,
            {}};
}

namespace {

// What the hand feels along one stick axis, as a band (see AxisBands).
ChartLane AxisChartLane(AxisView view) {
    ChartLane lane;
    lane.id = AxisViewId(view);
    lane.name = AxisViewName(view);
    lane.unit = " %";
    lane.colour = IsConditionsView(view) ? "#3b7d3b" : "#444444";
    // Each view owns two neighbouring series: view 0 takes the offset and offset + 1, view 1 takes
    // offset + 2 and offset + 3.
    const std::size_t middle = ReportBuilder::kChartAxisSeries + 2 * static_cast<std::size_t>(view);
    lane.series = {middle, middle + 1};
    lane.force = true;
    lane.band = true;
    return lane;
}

// The stall speed and the buffet's onset over the air speed, where the
// aircraft's profile gives them.
void AddSpeedGuides(ChartLane& lane, const ReportBuilder& report) {
    // Without a known profile neither guide is added, even if a buffet onset is known.
    if (!report.ProfileKnown()) {
        return;
    }
    lane.guides.push_back({"stall", ReportBuilder::kChartStallSeries, "#b00020"});
    if (report.BuffetOnsetKnown()) {
        lane.guides.push_back({"buffet below", ReportBuilder::kChartBuffetOnsetSeries, "#c77700"});
    }
}

} // namespace

ChartPage ReportChart(const ReportBuilder& report) {
    ChartPage page;
    page.runs.push_back({"", report.Heading().flightName});
    // The index e picks the name, the colour and the series number alike, so these three have to
    // keep one order.
    for (int e = 0; e < kEffectCount; ++e) {
        // Sampled as felt: % of full force after the gain.
        page.lanes.push_back({kEffectRoster[e].name,
                              kEffectRoster[e].name,
                              " %",
                              kEffectColours[e].colour,
                              {static_cast<std::size_t>(e)},
                              1,
                              2,
                              true,
                              false,
                              {}});
    }
    for (std::size_t v = 0; v < kAxisViewCount; ++v) {
        page.lanes.push_back(AxisChartLane(static_cast<AxisView>(v)));
    }
    for (std::size_t v = 0; v < ReportBuilder::kValueSeriesCount; ++v) {
        ChartLane lane =
            FlightValueChartLane(kDrawnValues[v], ReportBuilder::kChartValueSeries + v);
        // The guides have to go in before the lane is moved into the page below.
        if (kDrawnValues[v] == FlightValueId::AirSpeed) {
            AddSpeedGuides(lane, report);
        }
        page.lanes.push_back(std::move(lane));
    }
    for (const TimedEvent& event : report.Events()) {
        page.events.push_back({event.time, event.label});
    }
    for (const TimedPhase& phase : report.Phases()) {
        page.phases.push_back({phase.start, phase.name});
    }
    for (const ReportBuilder::TimeSpan& pause : report.PauseSpans()) {
        page.pauses.emplace_back(pause.from, pause.to);
    }
    return page;
}

} // namespace hsim
