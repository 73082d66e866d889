/*
 * Splits INI text into sections and keys in one pass over its lines, and reads numbers out of
 * value texts. Each key goes to the section opened last, so file order decides where it belongs;
 * the finders then return the first match, so the earliest duplicate wins. ReadNumber serves both
 * number functions: one takes its value, the other asks whether reading used up the text.
 */
#include "check-ini/ini_text.h"

#include <cctype>
#include <cstdint>

namespace hsim {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string Unquote(const std::string& text) {
    // Removes one pair, and only if both ends match; a lone quote character stays. Blanks inside
    // the quotes survive, since trimming came first.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    // Above the largest base, 16, so such a character ends the number.
    return 99;
}

// Reads the number at the start of `text`; `end` is where reading stopped.
std::uint32_t ReadNumber(const std::string& text, std::size_t& end, bool& anyDigit) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char prefix = text[i + 1];
        // Only the lower-case prefixes, as Windows reads them.
        if (prefix == 'x') {
            base = 16;
        } else if (prefix == 'o') {
            base = 8;
        } else if (prefix == 'b') {
            base = 2;
        }
        // Without a prefix the 0 is read as an ordinary decimal digit: 010 is 10.
        if (base != 10) {
            i += 2;
        }
    }
    std::uint32_t value = 0;
    anyDigit = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        // In base 10 the letter a counts as 10 and stops the reading, so 12abc gives 12 with end
        // at 2.
        if (digit >= static_cast<int>(base)) {
            break;
        }
        value = value * base + static_cast<std::uint32_t>(digit);
        anyDigit = true;
    }
    end = i;
    // Unsigned negation wraps: -1 becomes 4294967295.
    return negative ? 0u - value : value;
}

} // namespace

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower must not get a negative char value, hence the casts for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

IniText ParseIniText(const std::string& text) {
    IniText ini;
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = Trim(text.substr(start, end - start));
        // Without a final line break this lands past the end of the text, which ends the loop.
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) {
                ini.strayLines.push_back(lineNumber);
                continue;
            }
            ini.sections.push_back({Trim(line.substr(1, close - 1)), lineNumber, {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        // A key before the first section is stray; the check also keeps back() off an empty
        // vector.
        if (equals == std::string::npos || ini.sections.empty()) {
            ini.strayLines.push_back(lineNumber);
            continue;
        }
        // The first equals sign splits, so a=b=c has the value b=c.
        ini.sections.back().keys.push_back(
            {Trim(line.substr(0, equals)), Unquote(Trim(line.substr(equals + 1))), lineNumber});
    }
    return ini;
}

const IniSection* FindSection(const IniText& ini, const std::string& name) {
    for (const IniSection& section : ini.sections) {
        if (EqualNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const IniKey* FindKey(const IniSection& section, const std::string& name) {
    for (const IniKey& key : section.keys) {
        if (EqualNoCase(key.name, name)) {
            return &key;
        }
    }
    return nullptr;
}

unsigned ProfileIntOf(const std::string& value, unsigned defaultValue) {
    if (value.empty()) {
        return defaultValue;
    }
    std::size_t end = 0;
    bool anyDigit = false;
    // A text without digits, such as abc, gives 0 here, not the default.
    return ReadNumber(value, end, anyDigit);
}

bool IsWholeProfileInt(const std::string& value) {
    std::size_t end = 0;
    bool anyDigit = false;
    ReadNumber(value, end, anyDigit);
    // 0x alone fails for want of a digit, and 12abc because three characters remain.
    return anyDigit && end == value.size();
}

} // namespace hsim
