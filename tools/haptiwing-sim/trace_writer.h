// trace.csv (one row per frame: the flight values the host gave and each
// effect's state), events.csv (every device call with its frame) and
// messages.txt (what the plug-in showed on screen). The bytes depend only on
// the flight and what the plug-in did: no dates, no paths.
#pragma once

#include "flight.h"
#include "flight_record.h"

#include <string>

namespace hsim {

std::string TraceCsv(const Flight& flight, const FlightRecord& record);
std::string EventsCsv(const Flight& flight, const FlightRecord& record);
std::string MessagesText(const Flight& flight, const FlightRecord& record);

// The time at the end of frame n (1-based; 0 before the first frame).
double FrameEndTime(const Flight& flight, std::size_t frame);

} // namespace hsim
