// What the plug-in makes of the values it reads from the INI file: the
// options and an aircraft's profile, by the plug-in's own rules, so that a
// pilot sees the numbers the flight will use.
#pragma once

#include <cstdint>

namespace hsim {

struct OptionSettings {
    std::uint32_t useJoystickState = 0;
    std::uint32_t useBuffetingEffect = 1;
    std::uint32_t gainRead = 10;
    std::uint32_t joystickGain = 10000; // DirectInput units
};

struct AircraftSettings {
    // As read (GetPrivateProfileIntA gives unsigned 32 bits).
    std::uint32_t lowestSpeedRead = 0;
    std::uint32_t lowestFlapSpeedRead = 0;
    std::uint32_t highestSpeedRead = 500;
    std::uint32_t rollFactorRead = 9;
    std::uint32_t pitchFactorRead = 9;
    std::uint32_t flapsRead = 1;
    // As the plug-in holds them.
    std::int32_t lowestSpeed = -1;
    std::int32_t lowestFlapSpeed = -1;
    std::int32_t highestSpeed = 0;
    float springScale = 0.0f;
    float rollScale = 0.0f;
    float pitchScale = 0.0f;
    std::int32_t flapsPositionNbr = 1;
    int defaults = 0; // keys missing or at their default value
    bool found() const { return defaults < 5; }
};

constexpr std::uint32_t kDefaultHighestSpeed = 500;
constexpr std::uint32_t kDefaultFactor = 9;
constexpr std::uint32_t kDefaultFlaps = 1;
constexpr std::uint32_t kDefaultGain = 10;

OptionSettings MakeOptionSettings(std::uint32_t useJoystickState, std::uint32_t useBuffeting,
                                  std::uint32_t gain);

// Fills the scaled values and the count of defaults from the *Read fields.
void CompleteAircraftSettings(AircraftSettings& settings);

// A speed from the file in the host's airspeed unit: the value times the
// single-precision 1.8 in double precision, truncated (held at the largest
// 32-bit value when beyond it).
std::int32_t ScaleSpeed(std::uint32_t value);

// The buffet threshold for a flaps position, as the flight mapping moves it.
std::int32_t StallSpeedFor(const AircraftSettings& settings, std::int32_t flaps);

} // namespace hsim
