// The text of one column of numbers, kept from row to row: most values of a
// replay (the effects' levels, the flight's values between changes) are the
// same frame after frame, and a value with the same bits has the same text,
// so it is copied rather than formatted again.
#pragma once

#include "shared/number_format.h"

#include <cstdint>
#include <cstring>

namespace hsim {

class RepeatedNumber {
public:
    // As hsim::WriteFixed, with the same room at `at`.
    char* WriteFixed(char* at, double value, int decimals) {
        decimals = Decimals(decimals);
        const std::uint64_t bits = BitsOf(value);
        if (!Holds(bits, decimals)) {
            Keep(bits, decimals, hsim::WriteFixed(text_, value, decimals));
        }
        std::memcpy(at, text_, kFixedChars);
        return at + size_;
    }
    // Whether the text kept is that of `value` with `decimals`.
    bool HoldsFixed(double value, int decimals) const {
        return Holds(BitsOf(value), Decimals(decimals));
    }

    // As hsim::WriteInt, with the same room at `at`.
    char* WriteInt(char* at, std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        if (!Holds(bits, kInteger)) {
            Keep(bits, kInteger, hsim::WriteInt(text_, value));
        }
        std::memcpy(at, text_, kIntChars);
        return at + size_;
    }

private:
    static constexpr int kInteger = -1; // what `decimals_` holds for an integer's text

    static int Decimals(int decimals) {
        return decimals < 0 ? 0 : decimals; // as many as hsim::WriteFixed gives
    }
    static std::uint64_t BitsOf(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    bool Holds(std::uint64_t bits, int decimals) const {
        return bits == bits_ && decimals == decimals_;
    }
    void Keep(std::uint64_t bits, int decimals, const char* end) {
        bits_ = bits;
        decimals_ = decimals;
        size_ = static_cast<int>(end - text_);
    }

    std::uint64_t bits_ = 0;
    int decimals_ = -2; // none yet: neither a decimal's count nor kInteger
    int size_ = 0;
    char text_[kFixedChars] = {};
};

} // namespace hsim
