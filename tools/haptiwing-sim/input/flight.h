// A flight as the replay tool flies it: one entry per frame with what the host
// reports of the user aircraft in that frame, and the host's events.
#pragma once

#include "host/flight_values.h"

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

// A value's default (host/flight_values.h) in the type a frame keeps it in.
template <typename T>
constexpr T DefaultOf(FlightValueId id) {
    return static_cast<T>(FlightValueOf(id).defaultValue);
}

// Each value's column, unit and host slot: kFlightValues; where the tool keeps,
// applies, traces and draws it: kFlightValueBindings (input/flight_value_bindings.h).
struct FlightFrame {
    double time = DefaultOf<double>(FlightValueId::Time); // since the start, at this frame's end
    float airSpeed = DefaultOf<float>(FlightValueId::AirSpeed);
    float verticalSpeed = DefaultOf<float>(FlightValueId::VerticalSpeed);
    // The orientation the host reports: pitch, heading, roll.
    double pitch = DefaultOf<double>(FlightValueId::Pitch);
    double heading = DefaultOf<double>(FlightValueId::Heading);
    double roll = DefaultOf<double>(FlightValueId::Roll);
    std::int32_t onGround = DefaultOf<std::int32_t>(FlightValueId::OnGround);
    std::int32_t gearUp = DefaultOf<std::int32_t>(FlightValueId::GearUp);
    std::int32_t gearDown = DefaultOf<std::int32_t>(FlightValueId::GearDown);
    std::int32_t flaps = DefaultOf<std::int32_t>(FlightValueId::Flaps);
    std::int32_t groundType = DefaultOf<std::int32_t>(FlightValueId::GroundType);
    unsigned events = DefaultOf<unsigned>(FlightValueId::Event); // FlightEvent bits, this frame's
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
