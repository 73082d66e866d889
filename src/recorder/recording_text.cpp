/*
 * Turns numbers and names into a recording's text, mostly through Char, which drops what no longer
 * fits and marks the overflow, so the writers need no room check of their own. SafeFileName stands
 * apart and fills its caller's array.
 */
#include "recorder/recording_text.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool Kept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

} // namespace

void RecordingText::Text(const char* text) {
    while (*text != '\0') {
        Char(*text++);
    }
}

// With 3 bytes free, the 8 digits of 80040201 leave 800 and the overflow mark.
void RecordingText::HexCut(std::uint64_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        Char(kHexDigits[(value >> shift) & 0xF]);
    }
}

void RecordingText::Int(std::int32_t value) {
    // The magnitude in unsigned arithmetic, so that INT_MIN has one.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        Char('-');
        magnitude = 0u - magnitude;
    }
    Unsigned(magnitude);
}

void RecordingText::Unsigned(std::uint32_t value) {
    // Ten digits hold the largest value, 4294967295; they come out lowest first and are written
    // backwards.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        Char(digits[--count]);
    }
}

// At most 10 digits, the size of the array; a wider value loses its leading ones, so 123 in 2
// digits gives 23.
void RecordingText::Padded(std::uint32_t value, int digits) {
    char text[10];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    for (int i = 0; i < digits; ++i) {
        Char(text[i]);
    }
}

void RecordingText::Escaped(const char* bytes, std::size_t length) {
    if (length == 0) {
        // An empty column in a row means an answer not written, so an empty name needs a visible
        // form.
        Text("\\x00");
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x21 && c <= 0x7E && c != '\\' && c != ',') {
            Char(static_cast<char>(c));
        } else {
            Text("\\x");
            Hex(c, 2);
        }
    }
}

std::size_t SafeFileName(const char* name, std::size_t length, char (&out)[kSafeNameSize + 1]) {
    std::size_t size = 0;
    bool pendingSeparator = false;
    for (std::size_t i = 0; i < length && size < kSafeNameSize; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!Kept(c)) {
            // A separator waits for the next kept byte, so none starts or ends the name: " F/A-18
            // C " becomes "F_A-18_C".
            pendingSeparator = size > 0;
            continue;
        }
        if (pendingSeparator) {
            out[size++] = '_';
            pendingSeparator = false;
            if (size == kSafeNameSize) {
                break;
            }
        }
        out[size++] = static_cast<char>(c);
    }
    // Only a '_' that took the last free place can be left here; the name is then one byte
    // shorter.
    while (size > 0 && out[size - 1] == '_') {
        --size;
    }
    if (size == 0) {
        constexpr char kFallback[] = "aircraft";
        for (; kFallback[size] != '\0'; ++size) {
            out[size] = kFallback[size];
        }
    }
    out[size] = '\0';
    return size;
}
