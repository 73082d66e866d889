// trace.csv (one row per frame: the flight values the host gave and each
// effect's state), events.csv (every device call with its frame) and
// messages.txt (what the plug-in showed on screen). The bytes depend only on
// the flight and what the plug-in did: no dates, no paths.
#pragma once

#include "input/flight.h"
#include "input/flight_value_bindings.h"
#include "shared/flight_record.h"
#include "shared/repeated_number.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace hsim {

// One value of a frame as trace.csv writes it, a decimal one with `decimals`
// (0 to 9); nothing for a value the frame does not keep.
void AppendFlightValue(std::string& out, const FlightValueBinding& value, const FlightFrame& frame,
                       int decimals);
// Row by row, for writing as the flight goes.
void AppendTraceHeader(std::string& out);

// The rows of one trace, in order: each number's text is kept for the next
// row, which copies it when the number has not changed.
class TraceRowWriter {
public:
    // `index`: the frame's place in the flight, from 0.
    void Append(std::string& out, std::size_t index, const FlightFrame& values, float frameTime,
                const FrameRecord& levels);

private:
    RepeatedNumber values_[std::size(kFlightValueBindings)]; // by binding
    RepeatedNumber frameTime_;
    RepeatedNumber magnitudes_[kEffectCount];
};

// One row on its own.
void AppendTraceRow(std::string& out, std::size_t index, const FlightFrame& values, float frameTime,
                    const FrameRecord& levels);
extern const char kEventsHeader[];

// The rows of one events.csv, in order.
class EventRowWriter {
public:
    // `time`: the flight's time at the end of the call's frame.
    void Append(std::string& out, double time, const DeviceCallRecord& call);

private:
    RepeatedNumber time_;
    std::string row_; // room for the longest row yet
};

// One row on its own.
void AppendEventsRow(std::string& out, double time, const DeviceCallRecord& call);
// `time`: the flight's time at the end of the message's frame.
void AppendMessageLine(std::string& out, double time, const MessageRecord& message);
// messages.txt when the plug-in showed nothing.
extern const char kNoMessagesLine[];

// Whole files from a record kept in memory.
std::string TraceCsv(const Flight& flight, const FlightRecord& record);
std::string EventsCsv(const Flight& flight, const FlightRecord& record);
std::string MessagesText(const Flight& flight, const FlightRecord& record);

} // namespace hsim
