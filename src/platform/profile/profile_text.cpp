/*
 * Parses INI bytes into sections and keys and answers integer lookups by the Windows profile
 * rules. ReadProfileText chooses the encoding, and ReadLines fills a ProfileText that owns copies
 * of its strings. ProfileInt then chains the lookups: section, key, value text, number, with the
 * default standing in for a missing section, key or value and for an empty text. The pointers and
 * views returned by the find functions and ProfileValueText refer into the parsed data, so that
 * data must outlive them and stay unchanged.
 */
#include "platform/profile/profile_text.h"

namespace profile {

namespace {

// Windows reads integers through a 30-character string buffer.
constexpr std::size_t kValueBufferChars = 30;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";

// Counting CR as a blank is what removes it from a CRLF line, since NextLine cuts only at the LF.
// NUL is not a blank.
bool IsProfileSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsProfileSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsProfileSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Independent of the locale; bytes outside A to Z, including those of UTF-8 sequences, pass
// unchanged.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// For example, U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 LE text as UTF-8; a lone surrogate becomes U+FFFD, an odd last byte
// is dropped.
std::string FromUtf16LittleEndian(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t code = unitAt(i);
        // The i + 3 test keeps unitAt(i + 2) inside the text when a high surrogate is the last
        // unit.
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 &&
            unitAt(i + 2) < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step below skips the
            // low surrogate just used.
            code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

// The next line of `rest`, which is advanced past it.
std::string_view NextLine(std::string_view& rest) {
    // LF is searched through all the remaining text first, so "a=1\rb=2\nc=3\rd=4" yields the line
    // "a=1\rb=2", then "c=3" and "d=4".
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
        end = rest.find('\r');
    }
    if (end == std::string_view::npos) {
        end = rest.size();
    }
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    return line;
}

void ReadLines(std::string_view file, ProfileText& text) {
    // The nameless section comes first, so sections.back() is valid for keys that precede any
    // header.
    text.sections.push_back(ProfileSection{});
    for (std::size_t lineNumber = 1; !file.empty(); ++lineNumber) {
        const std::string_view raw = NextLine(file);
        const std::string_view line = Trim(raw);
        if (line.empty()) {
            continue;
        }
        // Trim returns a view into raw, so the pointer difference is the number of leading blanks
        // removed: "  x=1" starts at column 3.
        const std::size_t column = static_cast<std::size_t>(line.data() - raw.data()) + 1;
        const TextPosition position{lineNumber, column};
        // The last bracket counts, so "[a]b] c" is named "a]b" and the text after it is ignored.
        const std::size_t close = line.front() == '[' ? line.rfind(']') : std::string_view::npos;
        if (close != std::string_view::npos && close > 0) {
            ProfileSection section;
            section.name = std::string(Trim(line.substr(1, close - 1)));
            section.position = position;
            section.nameEnd = {lineNumber, column + close};
            text.sections.push_back(std::move(section));
            continue;
        }
        const std::size_t equals = line.find('=');
        ProfileKey key;
        // Without '=', equals is npos and substr takes the whole line as the name.
        key.name = std::string(Trim(line.substr(0, equals)));
        key.hasValue = equals != std::string_view::npos;
        if (key.hasValue) {
            key.value = std::string(Trim(line.substr(equals + 1)));
        }
        key.position = position;
        text.sections.back().keys.push_back(std::move(key));
    }
}

// Letters past F also get values, up to 35; the caller stops at a digit that is not below its
// base.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

ProfileText ReadProfileText(std::string_view bytes) {
    ProfileText text;
    if (bytes.substr(0, kUtf16LittleEndianMark.size()) == kUtf16LittleEndianMark) {
        text.encoding = ProfileEncoding::Utf16LittleEndian;
        // The decoded text lives only in this block, which is enough because ReadLines copies
        // names and values.
        const std::string decoded = FromUtf16LittleEndian(bytes.substr(2));
        ReadLines(decoded, text);
        return text;
    }
    text.startsWithUtf8Mark = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    ReadLines(bytes, text);
    return text;
}

bool SameProfileName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

const ProfileSection* FindProfileSection(const ProfileText& text, std::string_view name) {
    // Only the requested name needs trimming, as stored names were trimmed while parsing. An empty
    // name matches the nameless first section.
    name = Trim(name);
    for (const ProfileSection& section : text.sections) {
        if (SameProfileName(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const ProfileKey* FindProfileKey(const ProfileSection& section, std::string_view name) {
    name = Trim(name);
    for (const ProfileKey& key : section.keys) {
        if (SameProfileName(key.name, name)) {
            return &key;
        }
    }
    return nullptr;
}

std::string_view ProfileValueText(const ProfileKey& key) {
    std::string_view value = key.value;
    value = value.substr(0, value.find('\0'));
    // The size test keeps a lone quote from serving as both opening and closing quote.
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    if (quoted) {
        value.remove_prefix(1);
    }
    // This length still includes the closing quote: for "12" in quotes it is 3, and the last
    // removal leaves 12. With 29 characters in quotes it is 30; the cut to 29 has already dropped
    // the quote, and the removal takes one character more.
    const std::size_t length = value.size();
    std::string_view text = value.substr(0, kValueBufferChars - 1);
    // The closing quote is dropped as the last character kept, which is
    // another character when the value did not fit.
    if (quoted && length <= kValueBufferChars) {
        text.remove_suffix(1);
    }
    return text;
}

ProfileNumber ReadProfileNumber(std::string_view text) {
    ProfileNumber number;
    std::size_t i = 0;
    // The cast keeps bytes from 0x80 up from comparing as negative and being skipped as blanks.
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // A prefix without digits after it, as in "0x", reads as 0. "0X10" also gives 0, because
    // decimal reading stops at the X.
    if (i + 1 < text.size() && text[i] == '0') {
        const char prefix = text[i + 1];
        const int prefixed = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 0;
        if (prefixed != 0) {
            base = prefixed;
            i += 2;
        }
    }
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || digit >= base) {
            break;
        }
        // The 64-bit product cannot overflow, as value is below 2^32 and base at most 16. For
        // "4294967297" the last step is 429496729 * 10 + 7, so fits turns false and value wraps to
        // 1.
        const std::uint64_t whole = std::uint64_t{number.value} * static_cast<std::uint64_t>(base) +
                                    static_cast<std::uint64_t>(digit);
        number.fits = number.fits && whole <= 0xFFFFFFFFu;
        number.value = static_cast<std::uint32_t>(whole);
        number.anyDigit = true;
    }
    number.end = i;
    if (negative) {
        // Unsigned negation wraps: "-5" becomes 4294967291. fits still describes the digits before
        // the sign was applied.
        number.value = 0u - number.value;
    }
    return number;
}

std::uint32_t ProfileInt(const ProfileText& text, std::string_view section, std::string_view key,
                         std::uint32_t defaultValue) {
    const ProfileSection* found = FindProfileSection(text, section);
    const ProfileKey* entry = found != nullptr ? FindProfileKey(*found, key) : nullptr;
    if (entry == nullptr || !entry->hasValue) {
        return defaultValue;
    }
    const std::string_view value = ProfileValueText(*entry);
    // Only an empty text gives the default; a value such as "abc" has no digits and reads as 0.
    return value.empty() ? defaultValue : ReadProfileNumber(value).value;
}

} // namespace profile
