/*
 * Turns event bits into names, and the cumulative end times of the frames into frame lengths and
 * positions.
 */
#include "input/flight.h"

#include <algorithm>

namespace hsim {

const FlightEventName kFlightEventNames[5] = {
    {kEventPause, "pause"},
    {kEventResume, "resume"},
    {kEventEndSituation, "end-situation"},
    {kEventStartSituation, "start-situation"},
    {kEventAircraftLost, "aircraft-lost"},
};

std::string EventNames(unsigned events) {
    std::string names;
    // Names come out in table order: bits 1 and 4 give "pause end-situation", and no bits give an
    // empty string.
    for (const auto& entry : kFlightEventNames) {
        if ((events & entry.event) != 0) {
            if (!names.empty()) {
                names += ' ';
            }
            names += entry.name;
        }
    }
    return names;
}

float FrameTime(const Flight& flight, std::size_t index) {
    return FrameTimeBetween(index == 0 ? 0.0 : flight.frames[index - 1].time,
                            flight.frames[index].time);
}

float FrameTimeBetween(double previousEnd, double end) {
    return static_cast<float>(end - previousEnd);
}

double FrameEndTime(const Flight& flight, std::size_t frame) {
    // A frame number past the end is clamped: frame 5 of a 3-frame flight gives the end of frame
    // 3.
    return frame == 0 || flight.frames.empty()
               ? 0.0
               : flight.frames[std::min(frame, flight.frames.size()) - 1].time;
}

} // namespace hsim
