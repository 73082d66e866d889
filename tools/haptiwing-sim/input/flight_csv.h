// Flights from CSV files: a header naming the columns, then one row per frame.
// The format is described in docs/flight-format.md.
#pragma once

#include "input/flight.h"

#include <string>

namespace hsim {

struct FlightParseResult {
    bool ok = false;
    Flight flight;
    // "<file>:<line>:<column>: <what is wrong>" when not ok.
    std::string error;
};

// Parses `text`; `fileName` names the file in the error and the flight.
FlightParseResult ParseFlightCsv(const std::string& text, const std::string& fileName);

// Reads and parses the file at `path`.
FlightParseResult LoadFlightCsv(const std::string& path);

} // namespace hsim
