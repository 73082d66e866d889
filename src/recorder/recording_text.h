// The text of a recording, written into a caller's fixed buffer: bit patterns
// in hex (floats are never formatted as decimals, which the C runtimes of the
// two builds would not write alike), integers, and names escaped byte for byte
// so that any name survives a CSV field.
#pragma once

#include <cstddef>
#include <cstdint>

class RecordingText {
public:
    RecordingText(char* begin, std::size_t capacity)
        : begin_(begin), next_(begin), end_(begin + capacity) {}

    void Char(char c);
    void Text(const char* text);
    // `digits` lowercase hex digits of `value`, the most significant first.
    void Hex(std::uint64_t value, int digits);
    void Int(std::int32_t value);
    void Unsigned(std::uint32_t value);
    // A number of exactly `digits` decimal digits, zeros in front.
    void Padded(std::uint32_t value, int digits);
    // Bytes 0x21..0x7E but '\' and ',' as they are, every other byte as
    // \xHH; an empty name as \x00.
    void Escaped(const char* bytes, std::size_t length);

    std::size_t Size() const { return static_cast<std::size_t>(next_ - begin_); }
    // True when something did not fit; what did is kept.
    bool Overflowed() const { return overflowed_; }

private:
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
