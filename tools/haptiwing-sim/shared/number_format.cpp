#include "shared/number_format.h"

#include <charconv>
#include <cmath>

namespace hsim {

void AppendInt(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendFixed(std::string& out, double value, int decimals) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const double scaled = value * static_cast<double>(scale);
    // Beyond this the fraction is noise anyway; keep the conversion defined.
    constexpr double kLimit = 9.0e17;
    const double bounded = scaled > kLimit ? kLimit : (scaled < -kLimit ? -kLimit : scaled);
    const std::int64_t rounded =
        static_cast<std::int64_t>(bounded < 0 ? bounded - 0.5 : bounded + 0.5);
    const std::int64_t magnitude = rounded < 0 ? -rounded : rounded;
    if (rounded < 0) {
        out += '-';
    }
    AppendInt(out, magnitude / scale);
    if (decimals > 0) {
        out += '.';
        const std::int64_t fraction = magnitude % scale;
        char digits[16];
        std::int64_t rest = fraction;
        for (int i = decimals - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        out.append(digits, static_cast<std::size_t>(decimals));
    }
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
