/*
 * Tells an INI file's encoding from its first bytes and says whether Windows and Wine read such a
 * file alike. One table holds the mark, the name and that verdict for each encoding, and both
 * detection and the later lookups go through it.
 */
#include "check-ini/ini_encoding.h"

#include <iterator>

namespace hsim {

namespace {

struct EncodingFacts {
    IniEncoding encoding;
    std::string_view mark;
    const char* name;
    bool readAlike;
};

// The longest mark first: none is the start of another, but keep it so.
constexpr EncodingFacts kEncodings[] = {
    {IniEncoding::Utf8WithMark, "\xEF\xBB\xBF", "UTF-8 with a byte order mark", false},
    {IniEncoding::Utf16LittleEndian, "\xFF\xFE", "UTF-16 LE with a byte order mark", true},
    {IniEncoding::Utf16BigEndian, "\xFE\xFF", "UTF-16 BE with a byte order mark", false},
    {IniEncoding::Plain, "", "plain text, no byte order mark (ANSI, or UTF-8 without a mark)",
     true},
};

const EncodingFacts& FactsOf(IniEncoding encoding) {
    for (const EncodingFacts& facts : kEncodings) {
        if (facts.encoding == encoding) {
            return facts;
        }
    }
    // An encoding without a row would be described by the last one, as plain text read alike, so a
    // new enum value needs its own row.
    return kEncodings[std::size(kEncodings) - 1];
}

} // namespace

IniEncoding DetectIniEncoding(std::string_view bytes) {
    for (const EncodingFacts& facts : kEncodings) {
        // substr stops at the end of the data, so a file shorter than a mark simply fails to match
        // it; an empty file ends as Plain.
        if (bytes.substr(0, facts.mark.size()) == facts.mark) {
            return facts.encoding;
        }
    }
    return IniEncoding::Plain;
}

const char* IniEncodingName(IniEncoding encoding) {
    return FactsOf(encoding).name;
}

bool ReadAlikeByWindowsAndWine(IniEncoding encoding) {
    return FactsOf(encoding).readAlike;
}

std::string IniEncodingLine(IniEncoding encoding) {
    return std::string("encoding: ") + IniEncodingName(encoding) +
           (ReadAlikeByWindowsAndWine(encoding)
                ? "; the plug-in reads it alike on Windows and under Wine\n"
                : "; Windows and Wine read it differently (see the warning)\n");
}

} // namespace hsim
