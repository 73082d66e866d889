#include "bench/frame/cruise.h"

#include <cmath>

namespace framebench {

namespace {

// A power of two, so that the host advances through the cycle with a mask.
constexpr int kCycleFrames = 1024;

constexpr double kPitch = 0.05;
constexpr double kHeading = 1.2;
constexpr double kRoll = 0.0;
constexpr float kAirSpeed = 200.0f;
constexpr float kVerticalSpeed = 0.0f;

// With the benchmark's profile (HighestSpeed 214 knots, roll and pitch
// factors 9 and 8) these move the springs and dampers by at most 21 either
// way (the threshold is 100) and the pushes by at most 6 (the threshold is
// 50).
constexpr double kAirSpeedDrift = 1.0;
constexpr double kAngleDrift = 0.002;
constexpr double kVerticalSpeedDrift = 0.3;

} // namespace

std::vector<CruiseValues> SteadyCruise() {
    return {CruiseValues{{kPitch, kHeading, kRoll}, kAirSpeed, kVerticalSpeed}};
}

std::vector<CruiseValues> DriftingCruise() {
    const double pi = std::acos(-1.0);
    std::vector<CruiseValues> cycle(kCycleFrames);
    for (int i = 0; i < kCycleFrames; ++i) {
        const double phase = 2.0 * pi * i / kCycleFrames;
        CruiseValues& values = cycle[i];
        values.orientation[0] = kPitch + kAngleDrift * std::sin(phase);
        values.orientation[1] = kHeading + kAngleDrift * std::sin(2.0 * phase);
        values.orientation[2] = kRoll + kAngleDrift * std::cos(phase);
        values.airSpeed = static_cast<float>(kAirSpeed + kAirSpeedDrift * std::sin(3.0 * phase));
        values.verticalSpeed =
            static_cast<float>(kVerticalSpeed + kVerticalSpeedDrift * std::cos(2.0 * phase));
    }
    return cycle;
}

} // namespace framebench
