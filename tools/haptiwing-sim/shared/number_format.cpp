#include "shared/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace hsim {

namespace {

constexpr std::int64_t kPowersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};
constexpr int kMostDecimals = 18;

// "00" to "99", two digits at a time.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324"
                               "25262728293031323334353637383940414243444546474849"
                               "50515253545556575859606162636465666768697071727374"
                               "75767778798081828384858687888990919293949596979899";

char* WriteText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// How many digits `value` (at most 18 of them) has; 1 for 0. From its bit
// length: 1233 / 4096 is just under log10(2), one less when below the power
// of ten so reached. Powers of ten from 10 on are even: `| 1` counts the same.
int DigitCount(std::uint64_t value) {
    const std::uint64_t odd = value | 1;
    const int power = std::bit_width(odd) * 1233 >> 12;
    return power - (odd < static_cast<std::uint64_t>(kPowersOfTen[power]) ? 1 : 0) + 1;
}

// The last `count` digits of `value` (zeros before a shorter one), written
// two at a time to end at `end`; returns the digits before them.
std::uint64_t WriteLastDigits(char* end, std::uint64_t value, int count) {
    for (; count >= 2; count -= 2) {
        const char* pair = &kDigitPairs[2 * (value % 100)];
        value /= 100;
        *--end = pair[1];
        *--end = pair[0];
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return value;
}

} // namespace

char* WriteInt(char* at, std::int64_t value) {
    return std::to_chars(at, at + kIntChars, value).ptr;
}

char* WriteFixed(char* at, double value, int decimals) {
    if (std::isnan(value)) {
        return WriteText(at, "nan");
    }
    if (std::isinf(value)) {
        return WriteText(at, value < 0 ? "-inf" : "inf");
    }
    decimals = std::clamp(decimals, 0, kMostDecimals);
    const double scaled = value * static_cast<double>(kPowersOfTen[decimals]);
    // Beyond this the fraction is noise anyway; keep the conversion defined.
    constexpr double kLimit = 9.0e17;
    const double bounded = scaled > kLimit ? kLimit : (scaled < -kLimit ? -kLimit : scaled);
    const std::int64_t rounded =
        static_cast<std::int64_t>(bounded < 0 ? bounded - 0.5 : bounded + 0.5);
    // The scaled magnitude's digits, at least one before the point, written
    // from the last straight into place: its length is known first.
    const std::uint64_t magnitude = static_cast<std::uint64_t>(rounded < 0 ? -rounded : rounded);
    const int whole = std::max(DigitCount(magnitude) - decimals, 1);
    if (rounded < 0) {
        *at++ = '-';
    }
    char* const end = at + whole + (decimals > 0 ? 1 + decimals : 0);
    const std::uint64_t wholePart = WriteLastDigits(end, magnitude, decimals);
    if (decimals > 0) {
        at[whole] = '.';
    }
    WriteLastDigits(at + whole, wholePart, whole);
    return end;
}

void AppendInt(std::string& out, std::int64_t value) {
    char buffer[kIntChars];
    out.append(buffer, WriteInt(buffer, value));
}

void AppendFixed(std::string& out, double value, int decimals) {
    char buffer[kFixedChars];
    out.append(buffer, WriteFixed(buffer, value, decimals));
}

std::string Fixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

char* WriteHex32(char* at, std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    *at++ = '0';
    *at++ = 'x';
    for (int shift = 28; shift >= 0; shift -= 4) {
        *at++ = digits[(value >> shift) & 0xF];
    }
    return at;
}

std::string Hex32(std::uint32_t value) {
    char text[kHex32Chars];
    return std::string(text, WriteHex32(text, value));
}

} // namespace hsim
