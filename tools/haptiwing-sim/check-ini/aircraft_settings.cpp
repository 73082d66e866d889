/*
 * Turns the raw unsigned numbers of an INI file into the limited and scaled values used in flight.
 * CompleteAircraftSettings needs the *Read fields filled in first, and StallSpeedFor works on the
 * scaled fields it leaves behind. Values too large for 32 bits are held at the limit before the
 * cast, because casting an out-of-range double is undefined in C++.
 */
#include "check-ini/aircraft_settings.h"

#include <cmath>
#include <limits>

namespace hsim {

namespace {

// Infinity and NaN become 0. StallSpeedFor relies on this when flapsPositionNbr is 0: the division
// is not finite, so the stall speed stays at lowestSpeed.
std::int32_t Truncate(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

OptionSettings MakeOptionSettings(std::uint32_t useJoystickState, std::uint32_t useBuffeting,
                                  std::uint32_t gain) {
    OptionSettings options;
    options.useJoystickState = useJoystickState;
    options.useBuffetingEffect = useBuffeting;
    options.gainRead = gain;
    // Limits the gain to 1..10 before scaling: 0 gives 1000 and 25 gives 10000.
    const std::uint32_t limited = gain > 10 ? 10 : (gain == 0 ? 1 : gain);
    options.joystickGain = limited * 1000;
    return options;
}

std::int32_t ScaleSpeed(std::uint32_t value) {
    // The single-precision 1.8 is slightly below 1.8, so 100 scales to 179.99999 and truncates to
    // 179, not 180.
    const double scaled = static_cast<double>(value) * static_cast<double>(1.8f);
    return scaled >= 2147483647.0 ? std::numeric_limits<std::int32_t>::max()
                                  : static_cast<std::int32_t>(scaled);
}

void CompleteAircraftSettings(AircraftSettings& s) {
    // Starting from zero lets the function run again on the same settings. Each comparison below
    // adds 1 when its key reads as its default.
    s.defaults = 0;
    s.defaults += s.lowestSpeedRead == 0;
    s.lowestSpeed = s.lowestSpeedRead == 0 ? -1 : ScaleSpeed(s.lowestSpeedRead);
    s.defaults += s.lowestFlapSpeedRead == 0;
    s.lowestFlapSpeed = s.lowestFlapSpeedRead == 0 ? -1 : ScaleSpeed(s.lowestFlapSpeedRead);
    s.defaults += s.highestSpeedRead == kDefaultHighestSpeed;
    s.highestSpeed = ScaleSpeed(s.highestSpeedRead);
    s.springScale = s.highestSpeed == 0
                        ? std::numeric_limits<float>::infinity()
                        : static_cast<float>(8000.0 / static_cast<double>(s.highestSpeed));
    s.defaults += s.rollFactorRead == kDefaultFactor;
    s.rollScale = static_cast<float>(static_cast<double>(s.rollFactorRead) * 900.0);
    s.defaults += s.pitchFactorRead == kDefaultFactor;
    s.pitchScale = static_cast<float>(static_cast<double>(s.pitchFactorRead) * 1100.0);
    s.defaults += s.flapsRead == kDefaultFlaps;
    s.flapsPositionNbr = static_cast<std::int32_t>(s.flapsRead);
}

std::int32_t StallSpeedFor(const AircraftSettings& s, std::int32_t flaps) {
    if (flaps == 0) {
        return s.lowestSpeed;
    }
    const std::int64_t range =
        static_cast<std::int64_t>(s.lowestSpeed) - static_cast<std::int64_t>(s.lowestFlapSpeed);
    // The subtraction is done in 64 bits and then wrapped to 32: 2147483647 minus -1 becomes
    // -2147483648.
    const std::int32_t difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(range));
    // With lowestSpeed 179, lowestFlapSpeed 89 and two positions, flaps 1 takes off half of 90 and
    // gives 134.
    const double reduction = static_cast<double>(flaps) / s.flapsPositionNbr * difference;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(s.lowestSpeed) -
                                     Truncate(reduction));
}

} // namespace hsim
