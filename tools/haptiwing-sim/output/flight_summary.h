// What a replay comes to, for people: the flight's events, each effect's
// range, and the short text the tool prints at the end of a flight.
#pragma once

#include "input/flight.h"
#include "run/flight_record.h"

#include <string>
#include <vector>

namespace hsim {

// Something that happened in the flight, worth a mark on the plot.
struct MarkedEvent {
    std::size_t frame; // 1-based
    std::string label;
};

// Host events and what the aircraft did: take-off, touchdown, the gear
// reaching up or down, flaps changes.
std::vector<MarkedEvent> FlightEvents(const Flight& flight);

struct EffectSummary {
    bool everPlayed = false;
    std::int32_t minimum = 0; // magnitude while it plays
    std::int32_t maximum = 0;
    std::size_t framesPlaying = 0;
    std::size_t starts = 0; // times it went from stopped to playing
};

EffectSummary SummariseEffect(const FlightRecord& record, int effect);

// The terminal summary; `outDir` and `files` say where the results are.
std::string SummaryText(const Flight& flight, const FlightRecord& record, const std::string& outDir,
                        const std::vector<std::string>& files);

} // namespace hsim
