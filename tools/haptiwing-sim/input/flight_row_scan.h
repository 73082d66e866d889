// A flight file's row read in one scan over its bytes, by the columns its
// header names: each field's number converted as its digits go by, straight
// into its field of the frame. The scan takes only a row that is plainly
// sound; anything else (a fault, a comment, or a form it leaves to the
// reading field by field, such as more than 15 digits with leading zeros) it
// reports as unsure, and the caller reads that line field by field, which
// finds the fault and says where it is. So the scan never decides a fault.
#pragma once

#include "host/flight_values.h"
#include "input/flight.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hsim {

enum class ColumnKind : unsigned char { Time, Double, Float, Int32, Events, Phase };

// A column of the file: what it holds and the frame's field it goes to.
struct ScanColumn {
    ColumnKind kind;
    double FlightFrame::*asDouble = nullptr;
    float FlightFrame::*asFloat = nullptr;
    std::int32_t FlightFrame::*asInt32 = nullptr;
};

ScanColumn ScanColumnOf(FlightValueId id);

enum class RowKind {
    Row,    // a sound row, its values in the frame
    Blank,  // nothing but blanks
    Unsure, // to be read field by field
};

struct RowScan {
    RowKind kind;
    const char* lineEnd;    // where the line's text ends (Row, Blank)
    std::string_view phase; // the phase field, trimmed (Row; empty without the column)
};

// Scans the line at `at` of bytes that end at `end`, where a '\0' stands, by
// the file's `count` columns; the row's time must come after
// `previousTime`. `kValues`: every value is stored in `frame` (else only the
// time, all a check of the file needs).
template <bool kValues>
RowScan ScanRow(const char* at, const char* end, const ScanColumn* columns, std::size_t count,
                double previousTime, FlightFrame& frame);

} // namespace hsim
