// trace.csv read back, row by row, for comparing two replays: each frame's
// flight values and each effect's state, as trace_writer wrote them. Columns
// are found by their names in the header, so that a trace with columns added
// later still reads.
#pragma once

#include "input/flight.h"
#include "shared/flight_record.h"

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace hsim {

struct TraceRow {
    std::size_t frame = 0; // 1-based
    FlightFrame values;
    FrameRecord levels;
};

class TraceReader {
public:
    // False, with "<file>: <reason>", when the file cannot be read or its
    // header is not a trace's.
    bool Open(const std::string& path, std::string& error);
    // The next row; false at the end, or with `error` set
    // ("<file>:<line>: <reason>") at a malformed row.
    bool Next(TraceRow& row, std::string& error);

private:
    std::string path_;
    std::ifstream file_;
    std::size_t line_ = 0;
    std::size_t columnCount_ = 0;
    std::vector<std::string> names_; // the columns read, in the order they are read
    std::vector<int> columns_;       // ... and each one's place in the row
    std::string text_;
    std::vector<std::string_view> fields_;
};

} // namespace hsim
