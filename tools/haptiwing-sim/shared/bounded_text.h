// Text of at most N characters held in place, for records made and copied
// by the thousand (a device call's result and details): a copy moves the
// bytes and allocates nothing. What would pass N is cut off there.
#pragma once

#include "shared/number_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace hsim {

template <std::size_t N>
class BoundedText {
public:
    BoundedText() = default;
    // Implicit, as a record's fields are written in place: {..., "", ""}.
    BoundedText(const char* text) { Append(text); }

    BoundedText& Append(std::string_view text) {
        const std::size_t count = std::min(text.size(), N - size_);
        std::memcpy(data_ + size_, text.data(), count);
        size_ += count;
        return *this;
    }
    BoundedText& AppendInt(std::int64_t value) {
        char digits[kIntChars];
        return Append(
            std::string_view(digits, static_cast<std::size_t>(WriteInt(digits, value) - digits)));
    }
    // "0x8004ABCD", as Hex32.
    BoundedText& AppendHex32(std::uint32_t value) {
        char digits[kHex32Chars];
        WriteHex32(digits, value);
        return Append(std::string_view(digits, static_cast<std::size_t>(kHex32Chars)));
    }

    std::string_view view() const { return std::string_view(data_, size_); }

    friend bool operator==(const BoundedText& a, const BoundedText& b) {
        return a.view() == b.view();
    }

private:
    std::size_t size_ = 0;
    char data_[N] = {};
};

} // namespace hsim
