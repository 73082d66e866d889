#include "shared/number_format.h"

#include <algorithm>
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
    // The digits of the scaled magnitude, last first, at least one before
    // the point: the integer part and the decimals in one pass.
    std::uint64_t rest = static_cast<std::uint64_t>(rounded < 0 ? -rounded : rounded);
    char digits[kFixedChars];
    char* first = digits + sizeof digits;
    while (rest >= 100) {
        const char* pair = &kDigitPairs[2 * (rest % 100)];
        rest /= 100;
        *--first = pair[1];
        *--first = pair[0];
    }
    if (rest >= 10) {
        *--first = kDigitPairs[2 * rest + 1];
        *--first = kDigitPairs[2 * rest];
    } else {
        *--first = static_cast<char>('0' + rest);
    }
    int count = static_cast<int>(digits + sizeof digits - first);
    for (; count <= decimals; ++count) {
        *--first = '0';
    }
    if (rounded < 0) {
        *at++ = '-';
    }
    const int whole = count - decimals;
    at = WriteText(at, std::string_view(first, static_cast<std::size_t>(whole)));
    if (decimals > 0) {
        *at++ = '.';
        at = WriteText(at, std::string_view(first + whole, static_cast<std::size_t>(decimals)));
    }
    return at;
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

std::string Hex32(std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}

} // namespace hsim
