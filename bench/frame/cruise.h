// The two cruises the frame benchmark flies: the flight values the host
// reports, one set per frame, cycled.
#pragma once

#include <vector>

namespace framebench {

struct CruiseValues {
    double orientation[3]; // pitch, heading, roll (radians)
    float airSpeed;        // km/h
    float verticalSpeed;   // m/s
};

// The same values on every frame.
std::vector<CruiseValues> SteadyCruise();

// Airspeed, orientation and vertical speed drift a little on every frame, as
// in real cruise, yet never so far that a spring, damper or push changes by
// more than its threshold: the device hears nothing after the first frames.
std::vector<CruiseValues> DriftingCruise();

// The frame time the host hands over: 60 frames per second.
constexpr float kFrameTime = 1.0f / 60.0f;

} // namespace framebench
