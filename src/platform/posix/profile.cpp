// GetPrivateProfileIntA on POSIX, reading the file as Windows does:
//
// - A line ends at the next LF, or, where no LF follows any more, at the next
//   CR. Lines are trimmed of blanks; blank lines are skipped.
// - A line starting with '[' names a section up to its last ']', the name
//   trimmed of blanks; without a ']' it is an ordinary line.
// - Any other line is a key: the name before the first '=' and the value after
//   it, both trimmed; a line without '=' is a key without a value. Lines before
//   the first section belong to a section with an empty name. Nothing is a
//   comment as such: ";x=1" is a key named ";x", which no plain name matches.
// - Section and key names compare without regard to case, after the requested
//   names are trimmed. Only the first section of a name is searched, and in it
//   the first key of the name answers (with no value if it has none).
// - The value is read as the string functions give it: matching quotes around
//   it are stripped and at most 29 characters kept. An empty value gives the
//   default; any other is read like RtlUnicodeStringToInteger with base 0:
//   leading blanks and control characters skipped, a sign, the prefixes "0x",
//   "0o" and "0b" (lower case only), then as many digits as the base allows,
//   accumulated modulo 2^32 and negated when the sign was '-'.
//
// Case is folded for ASCII letters only, and a UTF-8 byte order mark at the
// start is skipped; other encodings (UTF-16 files) are not recognised. The file
// name is opened as given: unlike Windows, a bare name is not looked up in a
// Windows directory, and an empty name reads as a missing file.
#include "platform/posix/kernel32.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Windows reads integers through a 30-character string buffer.
constexpr std::size_t kValueBufferChars = 30;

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

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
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

bool ReadWholeFile(const char* path, std::string& bytes) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, n);
    }
    std::fclose(file);
    return true;
}

// The next line of `rest`, which is advanced past it.
std::string_view NextLine(std::string_view& rest) {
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

// A section header's name, or false when the line is not a header.
bool SectionName(std::string_view line, std::string_view& name) {
    if (line.empty() || line.front() != '[') {
        return false;
    }
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close == 0) {
        return false;
    }
    name = Trim(line.substr(1, close - 1));
    return true;
}

// The value of `key` in the first section named `section`: false when there
// is no such key or it has no value.
bool FindValue(std::string_view file, std::string_view section, std::string_view key,
               std::string_view& value) {
    bool inSection = section.empty(); // lines before any header
    bool sectionSeen = inSection;
    while (!file.empty()) {
        const std::string_view line = Trim(NextLine(file));
        if (line.empty()) {
            continue;
        }
        std::string_view name;
        if (SectionName(line, name)) {
            if (inSection) {
                return false; // later sections of the same name are not searched
            }
            inSection = !sectionSeen && EqualIgnoringCase(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!EqualIgnoringCase(Trim(line.substr(0, equals)), key)) {
            continue;
        }
        if (equals == std::string_view::npos) {
            return false;
        }
        value = Trim(line.substr(equals + 1));
        return true;
    }
    return false;
}

// What the string functions hand back for a value: surrounding quotes of the
// same kind removed, at most kValueBufferChars - 1 characters.
std::string_view AsBufferText(std::string_view value) {
    value = value.substr(0, value.find('\0'));
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    if (quoted) {
        value.remove_prefix(1);
    }
    const std::size_t length = value.size();
    std::string_view text = value.substr(0, kValueBufferChars - 1);
    // The closing quote is dropped as the last character kept, which is
    // another character when the value did not fit.
    if (quoted && length <= kValueBufferChars) {
        text.remove_suffix(1);
    }
    return text;
}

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

std::uint32_t ToInteger(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() >= 2 && text[0] == '0') {
        const int prefixed = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : text[1] == 'b' ? 2 : 0;
        if (prefixed != 0) {
            base = prefixed;
            text.remove_prefix(2);
        }
    }
    std::uint32_t total = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) {
            break;
        }
        total = total * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    return negative ? 0u - total : total;
}

} // namespace

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
    const UINT fallback = static_cast<UINT>(nDefault);
    std::string bytes;
    if (lpAppName == nullptr || lpKeyName == nullptr || !ReadWholeFile(lpFileName, bytes)) {
        return fallback;
    }
    std::string_view file = bytes;
    if (file.substr(0, 3) == "\xEF\xBB\xBF") {
        file.remove_prefix(3);
    }
    std::string_view value;
    if (!FindValue(file, Trim(lpAppName), Trim(lpKeyName), value)) {
        return fallback;
    }
    const std::string_view text = AsBufferText(value);
    return text.empty() ? fallback : ToInteger(text);
}
