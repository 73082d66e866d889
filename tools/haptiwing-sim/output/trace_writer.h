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
// row, which copies it when the number has not changed; the effects' part of
// the row is copied whole when no level changed.
class TraceRowWriter {
public:
    // `index`: the frame's place in the flight, from 0.
    void Append(std::string& out, std::size_t index, const FlightFrame& values, float frameTime,
                const FrameRecord& levels);

    // The most an effects' part of a row takes: each effect's plays, its
    // magnitude at its longest and their commas.
    static constexpr std::size_t kLevelsRoom = kEffectCount * (3 + kIntChars);

private:
    template <std::size_t I>
    char* WriteValue(std::string& out, char* row, char* at, const FlightFrame& values,
                     float frameTime);
    char* WriteFrameTime(char* at, float frameTime);
    char* WriteLevels(char* at, const FrameRecord& levels);

    RepeatedNumber values_[std::size(kFlightValueBindings)]; // by binding
    // A frame time of 1/60 s alternates between two texts (0.016700 and
    // 0.016600): both are kept.
    RepeatedNumber frameTimes_[2];
    int lastFrameTime_ = 0;
    RepeatedNumber magnitudes_[kEffectCount];
    FrameRecord lastLevels_;
    bool levelsKept_ = false;
    char levelsText_[kLevelsRoom] = {};
    std::size_t levelsSize_ = 0;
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
