// An INI file as text: its sections and key lines in file order, with line
// numbers, read the way Windows' profile functions read them (names trimmed
// and compared without case, surrounding quotes of a value stripped).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hsim {

struct IniKey {
    std::string name;
    std::string value; // trimmed, surrounding quotes removed
    std::size_t line;
};

struct IniSection {
    std::string name;
    std::size_t line;
    std::vector<IniKey> keys;
};

struct IniText {
    std::vector<IniSection> sections;
    // Lines that are neither a section, a key, a comment nor blank.
    std::vector<std::size_t> strayLines;
};

IniText ParseIniText(const std::string& text);

bool EqualNoCase(const std::string& a, const std::string& b);

// The first section of that name, as the profile functions find it; null if
// there is none.
const IniSection* FindSection(const IniText& ini, const std::string& name);
// The first key of that name in `section`; null if there is none.
const IniKey* FindKey(const IniSection& section, const std::string& name);

// What GetPrivateProfileIntA returns for a value text that is present: the
// default for an empty text, otherwise the number read from its start (blanks,
// a sign, "0x" hex, "0o" octal, "0b" binary (lower case only), decimal digits up to the first
// other character), wrapped to 32 bits.
unsigned ProfileIntOf(const std::string& value, unsigned defaultValue);
// True when the whole text is such a number (an empty text is not).
bool IsWholeProfileInt(const std::string& value);

} // namespace hsim
