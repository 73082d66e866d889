// The interactive charts of report.html: a lane per effect (its level as
// felt, in % of full force) and per flight value, with the flight's phases
// and events.
#pragma once

#include "input/flight_value_bindings.h"
#include "output/chart_page.h"

#include <cstddef>

namespace hsim {

class ReportBuilder;

ChartPage ReportChart(const ReportBuilder& report);
// A flight value's lane, drawing chart series `series`, written with the
// trace's decimals and the value's unit.
ChartLane FlightValueChartLane(FlightValueId id, std::size_t series);

} // namespace hsim
