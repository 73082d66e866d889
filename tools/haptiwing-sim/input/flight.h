// A flight as the replay tool flies it: one entry per frame with what the host
// reports of the user aircraft in that frame, and the host's events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hsim {

// Host events, applied at the start of their frame, before the frame's call.
enum FlightEvent : unsigned {
    kEventPause = 1u << 0,          // the host pauses from this frame on
    kEventResume = 1u << 1,         // ... and runs again from this frame on
    kEventEndSituation = 1u << 2,   // the situation ends (DLLEndSituation)
    kEventStartSituation = 1u << 3, // a new situation starts (DLLStartSituation)
    kEventAircraftLost = 1u << 4,   // the aircraft reference is unusable this frame
};

struct FlightEventName {
    FlightEvent event;
    const char* name;
};
// The names used in flight files, reports and summaries.
extern const FlightEventName kFlightEventNames[5];
// Space-separated names of the events in `events`.
std::string EventNames(unsigned events);

struct FlightFrame {
    double time = 0.0; // seconds since the flight began, at the end of this frame
    float airSpeed = 0.0f;
    float verticalSpeed = 0.0f;
    // The orientation the host reports: pitch, heading, roll (radians).
    double pitch = 0.0;
    double heading = 0.0;
    double roll = 0.0;
    std::int32_t onGround = 1;
    std::int32_t gearUp = 0;
    std::int32_t gearDown = 1;
    std::int32_t flaps = 0;
    std::int32_t groundType = 0;
    unsigned events = 0;
};

struct FlightPhase {
    std::size_t firstFrame;
    std::string name;
};

struct Flight {
    std::string name;
    std::vector<FlightFrame> frames;
    // In frame order; the first starts at frame 0 when there are any.
    std::vector<FlightPhase> phases;
};

// The frame time the host hands over for frame `index`: the time since the
// previous frame, as the host's single-precision float.
float FrameTime(const Flight& flight, std::size_t index);
// The same from the end times of the frame before (0 for the first) and this one.
float FrameTimeBetween(double previousEnd, double end);

// The time at the end of frame n (1-based; 0 before the first frame).
double FrameEndTime(const Flight& flight, std::size_t frame);

} // namespace hsim
