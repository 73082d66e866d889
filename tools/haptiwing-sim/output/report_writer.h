// report.html: one self-contained page (inline SVG and CSS, no scripts or
// links) with the effect levels over the flight, its phases and events
// marked, the flight values beneath and a summary table.
#pragma once

#include "input/flight.h"
#include "run/flight_record.h"

#include <string>

namespace hsim {

std::string ReportHtml(const Flight& flight, const FlightRecord& record);

} // namespace hsim
