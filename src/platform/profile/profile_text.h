// How Windows' profile functions read an INI file: which lines are sections
// and keys, what their names are, where they stand, and what a value's text
// reads as. The native GetPrivateProfileIntA answers from it, and the replay
// tool's check-ini uses it to say where each section and key stands.
//
// - A UTF-16 LE byte order mark makes the file UTF-16 LE text, read as its
//   characters (in UTF-8). A UTF-8 byte order mark is not recognised: its bytes
//   are part of the first line, so a header on that line is no header.
// - A line ends at the next LF, or, where no LF follows any more, at the next
//   CR. Lines are trimmed of blanks; blank lines are skipped.
// - A line starting with '[' names a section up to its last ']', the name
//   trimmed of blanks; without a ']' it is an ordinary line.
// - Any other line is a key: the name before the first '=' and the value after
//   it, both trimmed; a line without '=' is a key without a value. Lines before
//   the first header belong to a section with an empty name. Nothing is a
//   comment as such: ";x=1" is a key named ";x", which no plain name matches.
// - Section and key names compare without regard to case (ASCII letters
//   only), after the requested names are trimmed. Only the first section of a
//   name is searched, and in it the first key of the name answers (with no
//   value if it has none).
// - A value reads as the string functions hand it back: matching quotes around
//   it stripped and at most 29 characters kept. An empty text gives the
//   default; any other is read like RtlUnicodeStringToInteger with base 0:
//   leading blanks and control characters skipped, a sign, the prefixes "0x",
//   "0o" and "0b" (lower case only), then as many digits as the base allows,
//   accumulated modulo 2^32 and negated when the sign was '-'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// 1-based; line 0 is before the file's first line.
struct TextPosition {
    std::size_t line = 0;
    std::size_t column = 0;
};

struct ProfileKey {
    std::string name; // trimmed
    bool hasValue = false;
    std::string value; // after the '=', trimmed
    TextPosition position;
};

struct ProfileSection {
    std::string name;      // trimmed
    TextPosition position; // of the '['
    TextPosition nameEnd;  // of the last ']'
    std::vector<ProfileKey> keys;
};

enum class ProfileEncoding { Bytes, Utf16LittleEndian };

struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    bool startsWithUtf8Mark = false; // not recognised: the mark is part of line 1
    // The first is the nameless section of the lines before any header.
    std::vector<ProfileSection> sections;
};

ProfileText ReadProfileText(std::string_view bytes);

bool SameProfileName(std::string_view a, std::string_view b);

// The first section of that name, the name trimmed as the functions trim a
// requested one; null when there is none.
const ProfileSection* FindProfileSection(const ProfileText& text, std::string_view name);
// The first key of that name in `section`, with or without a value.
const ProfileKey* FindProfileKey(const ProfileSection& section, std::string_view name);

// A value as the string functions hand it back.
std::string_view ProfileValueText(const ProfileKey& key);

struct ProfileNumber {
    std::uint32_t value = 0; // the digits' number modulo 2^32, as Windows reads it
    bool anyDigit = false;
    bool fits = true;    // the digits' number is below 2^32, so `value` is all of it
    std::size_t end = 0; // where reading stopped
};
ProfileNumber ReadProfileNumber(std::string_view text);

// What GetPrivateProfileIntA answers for a key of this text.
std::uint32_t ProfileInt(const ProfileText& text, std::string_view section, std::string_view key,
                         std::uint32_t defaultValue);

} // namespace profile
