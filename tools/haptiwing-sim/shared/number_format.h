// Text for numbers that is the same on every platform and C runtime: no
// locale, no printf, rounding done here in plain IEEE double arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace hsim {

void AppendInt(std::string& out, std::int64_t value);
// `value` rounded half away from zero to `decimals` places (0..9), written
// with exactly that many decimals; "nan", "inf" or "-inf" when not finite.
void AppendFixed(std::string& out, double value, int decimals);
std::string Fixed(double value, int decimals);
// "0x8004ABCD": eight upper-case hex digits.
std::string Hex32(std::uint32_t value);

} // namespace hsim
