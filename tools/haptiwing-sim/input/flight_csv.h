// Flights from CSV files: a header naming the columns, then one row per frame.
// The format is described in docs/flight-format.md.
#pragma once

#include "input/flight.h"
#include "input/flight_source.h"

#include <fstream>
#include <memory>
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

// The file at `path` frame by frame as it is flown. Open reads it through
// once first, holding nothing, so that a file with a fault anywhere is not
// flown at all.
class FlightCsvSource : public FlightSource {
public:
    FlightCsvSource();
    ~FlightCsvSource() override;
    // False, with the error as LoadFlightCsv gives it, when the file cannot
    // be flown. The flight is named by the file's name.
    bool Open(const std::string& path, std::string& error);
    const std::string& Name() const override { return name_; }
    double EndTime() const override { return endTime_; }
    bool Next(FlightFrame& frame, std::string& phase) override;

private:
    class Reader;
    std::string name_;
    double endTime_ = 0.0;
    std::unique_ptr<Reader> reader_;
};

} // namespace hsim
