// The flight rules that a pilot can work out from the INI file alone: where
// the stall speed lies for each flaps position, and how strong the buffet is
// near it. Pure functions, used by the flight mapping and by the replay
// tool's check-ini.
#pragma once

#include "engine/flight_arithmetic.h"
#include "support/config.h"

#include <cstdint>

// The buffet is felt within this many speed units of the stall speed, at
// kBuffetPeak / (distance + 1).
inline constexpr int kBuffetBand = 20;
inline constexpr LONG kBuffetPeak = 5000;

// The stall speed lies on the straight line from LowestSpeed (flaps 0) to
// LowestFlapSpeed (all flaps). The count of positions is the unsigned value
// read from the file; a count of 0 gives a quotient that is not finite, which
// leaves the stall speed at LowestSpeed.
inline LONG StallSpeedForFlaps(const AircraftProfile& profile, std::int32_t flapsPosition) {
    const LONG span = WrappingSubtract(profile.LowestSpeed, profile.LowestFlapSpeed);
    const double positions = static_cast<double>(static_cast<UINT>(profile.FlapsPositionNbr));
    const double reduction =
        static_cast<double>(flapsPosition) / positions * static_cast<double>(span);
    return WrappingSubtract(profile.LowestSpeed, TruncateToLong(reduction));
}

// How far the airspeed is from the stall speed, in whole speed units. The
// airspeed is the host's float, widened (exactly) by the caller.
inline std::uint32_t StallDistance(double airSpeed, LONG stallSpeed) {
    const LONG offset = TruncateToLong(airSpeed - static_cast<double>(stallSpeed));
    return Distance(offset, 0);
}

inline bool InBuffetBand(std::uint32_t distance) {
    return distance < static_cast<std::uint32_t>(kBuffetBand);
}

// The buffet's level at a distance within the band.
inline LONG BuffetMagnitude(std::uint32_t distance) {
    return kBuffetPeak / static_cast<LONG>(distance + 1);
}
