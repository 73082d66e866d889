#include "output/report_chart.h"

#include "output/effect_colours.h"
#include "output/report_builder.h"

namespace hsim {

ChartLane FlightValueChartLane(FlightValueId id, std::size_t series) {
    const FlightValue& value = FlightValueOf(id);
    const FlightValueBinding& binding = BindingOf(id);
    const std::string unit = *value.unit == '\0' ? "" : std::string(" ") + value.unit;
    return {value.column,         binding.lane.label, unit, binding.lane.colour, {series}, 1,
            binding.traceDecimals};
}

ChartPage ReportChart(const ReportBuilder& report) {
    ChartPage page;
    page.runs.push_back({"", report.Heading().flightName});
    for (int e = 0; e < kEffectCount; ++e) {
        // Sampled as felt: % of full force after the gain.
        page.lanes.push_back({kEffectRoster[e].name,
                              kEffectRoster[e].name,
                              " %",
                              kEffectColours[e].colour,
                              {static_cast<std::size_t>(e)},
                              1,
                              2,
                              true});
    }
    for (std::size_t v = 0; v < ReportBuilder::kValueSeriesCount; ++v) {
        page.lanes.push_back(FlightValueChartLane(kDrawnValues[v], kEffectCount + v));
    }
    for (const TimedEvent& event : report.Events()) {
        page.events.push_back({event.time, event.label});
    }
    for (const TimedPhase& phase : report.Phases()) {
        page.phases.push_back({phase.start, phase.name});
    }
    return page;
}

} // namespace hsim
