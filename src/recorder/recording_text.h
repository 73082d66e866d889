// The text of a recording, written into a caller's fixed buffer: bit patterns
// in hex (floats are never formatted as decimals, which the C runtimes of the
// two builds would not write alike), integers, and names escaped byte for byte
// so that any name survives a CSV field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// "00" to "ff": a byte's two hex digits in one look-up, for the row of every
// frame.
constexpr std::array<char, 512> MakeHexPairs() {
    constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 512> pairs{};
    for (int byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = kDigits[byte >> 4];
        pairs[2 * byte + 1] = kDigits[byte & 0xF];
    }
    return pairs;
}
inline constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

class RecordingText {
public:
    RecordingText(char* begin, std::size_t capacity)
        : begin_(begin), next_(begin), end_(begin + capacity) {}

    void Char(char c) {
        if (next_ == end_) {
            overflowed_ = true;
            return;
        }
        *next_++ = c;
    }
    void Text(const char* text);
    // `digits` (an even number) lowercase hex digits of `value`, the most
    // significant first.
    void Hex(std::uint64_t value, int digits) {
        if (end_ - next_ < digits) {
            HexCut(value, digits);
            return;
        }
        for (int shift = 4 * (digits - 2); shift >= 0; shift -= 8) {
            std::memcpy(next_, &kHexPairs[2 * ((value >> shift) & 0xFF)], 2);
            next_ += 2;
        }
    }
    void Int(std::int32_t value);
    void Unsigned(std::uint32_t value);
    // A number of exactly `digits` decimal digits, zeros in front.
    void Padded(std::uint32_t value, int digits);
    // Bytes 0x21..0x7E but '\' and ',' as they are, every other byte as
    // \xHH; an empty name as \x00.
    void Escaped(const char* bytes, std::size_t length);

    // For a writer that checks the room once: the next `size` bytes when they
    // are free (null otherwise); Advance(end) then takes what was written.
    char* Claim(std::size_t size) {
        return static_cast<std::size_t>(end_ - next_) >= size ? next_ : nullptr;
    }
    void Advance(char* end) { next_ = end; }
    void MarkOverflowed() { overflowed_ = true; }

    std::size_t Size() const { return static_cast<std::size_t>(next_ - begin_); }
    // True when something did not fit; what did is kept.
    bool Overflowed() const { return overflowed_; }

private:
    // Hex where it does not fit: what fits of it.
    void HexCut(std::uint64_t value, int digits);

    char* begin_;
    char* next_;
    char* end_;
    bool overflowed_ = false;
};

// The longest Escaped form of a name of `length` bytes.
constexpr std::size_t EscapedSize(std::size_t length) {
    return length == 0 ? 4 : 4 * length;
}

// The safe file-name form of an aircraft name: letters, digits and '-' kept,
// each run of other bytes one '_', no '_' at either end, at most
// kSafeNameSize bytes; "aircraft" when nothing is left. Returns its length;
// `out` receives a terminated string.
constexpr std::size_t kSafeNameSize = 40;
std::size_t SafeFileName(const char* name, std::size_t length, char (&out)[kSafeNameSize + 1]);
