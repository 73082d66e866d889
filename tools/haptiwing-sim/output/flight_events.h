// What happened in a flight worth a mark on the plot: the host's events and
// what the aircraft did (take-off, touchdown, the gear moving and reaching up
// or down, flaps changes), found frame by frame.
#pragma once

#include "input/flight.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hsim {

struct MarkedEvent {
    std::size_t frame; // 1-based
    std::string label;
    bool touchdown = false; // the jolt a report must show frame by frame
};

class EventDetector {
public:
    // The events of frame `number` (1-based), given frame by frame in order.
    void Next(const FlightFrame& frame, std::size_t number, std::vector<MarkedEvent>& found);

private:
    bool first_ = true;
    FlightFrame previous_;
};

std::vector<MarkedEvent> FlightEvents(const Flight& flight);

} // namespace hsim
