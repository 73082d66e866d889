// Text for numbers that is the same on every platform and C runtime: no
// locale, no printf, rounding done here in plain IEEE double arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace hsim {

// The most characters WriteInt and WriteFixed write.
inline constexpr int kIntChars = 20;   // "-9223372036854775808"
inline constexpr int kFixedChars = 24; // a sign, at most 19 digits and a point
inline constexpr int kHex32Chars = 10; // "0x8004ABCD"

// The writers put the text at `at`, which has room for the bound above, and
// return where it ends: a row of numbers is formatted into one buffer and
// appended once.
char* WriteInt(char* at, std::int64_t value);
// As AppendFixed.
char* WriteFixed(char* at, double value, int decimals);
// As Hex32.
char* WriteHex32(char* at, std::uint32_t value);

void AppendInt(std::string& out, std::int64_t value);
// `value` rounded half away from zero to `decimals` places (0..9; at most
// 18 are kept), written
// with exactly that many decimals; "nan", "inf" or "-inf" when not finite.
void AppendFixed(std::string& out, double value, int decimals);
std::string Fixed(double value, int decimals);
// "0x8004ABCD": eight upper-case hex digits.
std::string Hex32(std::uint32_t value);

} // namespace hsim
