// The integer conversions of the flight-to-force rules. Products and
// quotients are formed in double precision from the stored values; the
// result becomes a 32-bit magnitude by truncation toward zero.
#pragma once

#include "platform/win32.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero. A value that is not finite (a quotient by zero, an
// infinite scale) gives 0; a finite value outside the 32-bit range, which only
// absurd host values produce, saturates at the nearest end of the range
// instead of wrapping into a force of the opposite sign.
inline LONG TruncateToLong(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<LONG>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<LONG>::min();
    }
    return static_cast<LONG>(value);
}

// Narrows an integer result to 32 bits, saturating like TruncateToLong.
inline LONG SaturateToLong(std::int64_t value) {
    if (value > std::numeric_limits<LONG>::max()) {
        return std::numeric_limits<LONG>::max();
    }
    if (value < std::numeric_limits<LONG>::min()) {
        return std::numeric_limits<LONG>::min();
    }
    return static_cast<LONG>(value);
}

// |a - b| without overflow, for the "changed enough to send" thresholds.
inline std::int64_t Distance(LONG a, LONG b) {
    const std::int64_t difference = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
    return difference < 0 ? -difference : difference;
}

// A 32-bit subtraction that wraps as the machine does instead of
// overflowing into undefined behaviour.
inline LONG WrappingSubtract(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
