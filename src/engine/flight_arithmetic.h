// The integer conversions of the flight-to-force rules. Products and
// quotients are formed in double precision from the stored values; the
// result becomes a 32-bit magnitude by truncation toward zero.
#pragma once

#include "platform/win32.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero. A value that is not finite (a quotient by zero, an
// infinite scale) gives 0; a finite value outside the 32-bit range, which only
// absurd host values produce, saturates at the nearest end of the range
// instead of wrapping into a force of the opposite sign.
//
// The processor's truncation (SSE2) answers the most negative LONG for every
// value it cannot represent, so that one comparison sends only those, and the
// few values that truly truncate to it, to the careful path.
inline LONG TruncateToLong(double value) {
    const LONG truncated = _mm_cvttsd_si32(_mm_set_sd(value));
    if (truncated != std::numeric_limits<LONG>::min()) {
        return truncated;
    }
    if (!std::isfinite(value)) {
        return 0;
    }
    return value > 0.0 ? std::numeric_limits<LONG>::max() : std::numeric_limits<LONG>::min();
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

// |a - b| without overflow, for the "changed enough to send" thresholds: it
// always fits 32 unsigned bits.
inline std::uint32_t Distance(LONG a, LONG b) {
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    return a < b ? ub - ua : ua - ub;
}

// A 32-bit subtraction that wraps as the machine does instead of
// overflowing into undefined behaviour.
inline LONG WrappingSubtract(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
