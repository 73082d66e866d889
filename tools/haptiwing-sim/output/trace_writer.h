// trace.csv (one row per frame: the flight values the host gave and each
// effect's state), events.csv (every device call with its frame) and
// messages.txt (what the plug-in showed on screen). The bytes depend only on
// the flight and what the plug-in did: no dates, no paths.
#pragma once

#include "input/flight.h"
#include "run/flight_record.h"

#include <string>

namespace hsim {

std::string TraceCsv(const Flight& flight, const FlightRecord& record);
std::string EventsCsv(const Flight& flight, const FlightRecord& record);
std::string MessagesText(const Flight& flight, const FlightRecord& record);

} // namespace hsim
