/*
 * Finds events by comparing each frame with the one before, which the detector keeps, so one
 * detector serves one flight, with its frames in order.
 */
#include "output/flight_events.h"

#include "shared/number_format.h"

namespace hsim {

void EventDetector::Next(const FlightFrame& f, std::size_t number,
                         std::vector<MarkedEvent>& found) {
    // Stands before the return for the first frame, since the host's events need no earlier frame
    // to compare with.
    if (f.events != 0) {
        found.push_back({number, EventNames(f.events)});
    }
    const bool first = first_;
    const FlightFrame p = previous_;
    first_ = false;
    previous_ = f;
    if (first) {
        return;
    }
    if (p.onGround != 0 && f.onGround == 0) {
        found.push_back({number, "take-off"});
    } else if (p.onGround == 0 && f.onGround != 0) {
        // The speed is that of the last frame in the air, not of the frame on the ground.
        found.push_back({number, "touchdown at " + Fixed(p.verticalSpeed, 1) + " m/s", true});
    }
    // Marked once, in the frame where the gear leaves either end; reaching an end is marked below.
    if ((p.gearUp != 0 || p.gearDown != 0) && f.gearUp == 0 && f.gearDown == 0) {
        found.push_back({number, "gear moving"});
    }
    if (p.gearUp == 0 && f.gearUp != 0) {
        found.push_back({number, "gear up"});
    }
    if (p.gearDown == 0 && f.gearDown != 0) {
        found.push_back({number, "gear down"});
    }
    if (p.flaps != f.flaps) {
        found.push_back({number, "flaps " + std::to_string(f.flaps)});
    }
}

std::vector<MarkedEvent> FlightEvents(const Flight& flight) {
    std::vector<MarkedEvent> events;
    EventDetector detector;
    for (std::size_t i = 0; i < flight.frames.size(); ++i) {
        detector.Next(flight.frames[i], i + 1, events);
    }
    return events;
}

} // namespace hsim
