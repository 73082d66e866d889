/*
 * Pairs INI file texts and lookups with the unsigned number each must give; it holds data only and
 * reads no file itself. Most texts are plain literals, viewed up to their terminating NUL, but the
 * UTF-16 one contains zero bytes and is therefore built as a string at program start. That string
 * must be defined above the table, whose row keeps a view of it. Answers are UINT, so negative
 * numbers appear wrapped: a default of -5 is listed as 4294967291, which is 2^32 - 5.
 * PlatformAnswer in the header then chooses between a row's two possible answers.
 */
#include "tests/common/profile_cases.h"

#include <string>

using namespace std::string_view_literals;

namespace testing_support {

namespace {

// Text as a file saved as "Unicode" (UTF-16 LE with its byte order mark).
std::string Utf16LittleEndianFile(std::string_view text) {
    // The byte order mark U+FEFF with its low byte first. The literal holds no zero byte, so
    // building the string from a C string keeps both bytes.
    std::string bytes = "\xFF\xFE";
    // Widens one char to one UTF-16 unit, which is right only for ASCII text: '[' becomes 5B 00. A
    // character outside ASCII in a new case would need a real conversion here.
    for (const char c : text) {
        bytes += c;
        // The high byte comes second in little-endian order. It is appended as a single char,
        // because appending it as the string literal "\0" would add nothing.
        bytes += '\0';
    }
    // The result has two bytes for the mark and two for each character, so 21 characters of text
    // give 44 bytes.
    return bytes;
}

// Must stay a named string with static lifetime: the table's view points into its buffer, and a
// temporary would be gone before a test reads the row. Objects in one source file are initialised
// in the order of their definitions, so it is ready when the table below is filled. Converting the
// std::string to a view keeps its length, zero bytes included.
const std::string kUtf16File = Utf16LittleEndianFile("[Opts]\r\nA=1\r\nGain=7\r\n");

const char kWineReadsUtf8Mark[] =
    "Wine skips a UTF-8 byte order mark; Windows reads it as part of line 1";

} // namespace

// Unless a case says otherwise the lookup is "Opts" / "Gain" with default 10.
const ProfileCase kProfileCases[] = {
    // Plain reads and the line ends.
    {"CrLfFile", "[Opts]\r\nGain=7\r\n", "Opts", "Gain", 10, 7},
    {"LfFile", "[Opts]\nGain=7\n", "Opts", "Gain", 10, 7},
    {"CrOnlyFile", "[Opts]\rGain=7\r", "Opts", "Gain", 10, 7},
    {"NoFinalLineEnd", "[Opts]\r\nGain=7", "Opts", "Gain", 10, 7},
    {"KeyAmongOthers", "[Opts]\r\nA=1\r\nGain=7\r\nB=2\r\n", "Opts", "Gain", 10, 7},
    {"SectionAmongOthers", "[A]\r\nGain=1\r\n[Opts]\r\nGain=7\r\n[B]\r\nGain=2\r\n", "Opts", "Gain",
     10, 7},
    {"BlankLinesAndTabs", "\r\n\t\r\n[Opts]\r\n\r\n \t \r\nGain=7\r\n", "Opts", "Gain", 10, 7},
    {"CrOnlyFileLaterKey", "[Haptiwing options]\rUseBuffetingEffect=0\rUseJoystickState=1\r",
     "Haptiwing options", "UseJoystickState", 0, 1},
    {"Utf16LittleEndianWithMark", kUtf16File, "Opts", "Gain", 10, 7},
    {"Utf8MarkHidesTheHeaderOnLineOne", "\xEF\xBB\xBF[Opts]\r\nGain=7\r\n", "Opts", "Gain", 10, 10,
     kWineReadsUtf8Mark, 7},
    {"Utf8MarkBeforeACommentLine", "\xEF\xBB\xBF; notes\r\n[Opts]\r\nGain=7\r\n", "Opts", "Gain",
     10, 7},

    // Names: case, blanks, exact match.
    {"SectionNameCaseInsensitive", "[HaptiWING OPTIONS]\r\nGain=7\r\n", "Haptiwing options", "Gain",
     10, 7},
    {"KeyNameCaseInsensitive", "[Opts]\r\ngAIN=7\r\n", "Opts", "Gain", 10, 7},
    {"BlanksAroundKeyAndValue", "[Opts]\r\n  Gain \t=  7  \r\n", "Opts", "Gain", 10, 7},
    {"BlanksAroundSectionLine", "  [Opts]  \r\nGain=7\r\n", "Opts", "Gain", 10, 7},
    {"RequestedNamesTrimmed", "[Opts]\r\nGain=7\r\n", " Opts\t", "  Gain ", 10, 7},
    {"NamesWithInnerBlanks", "[Cessna 172]\r\nLowest Speed=7\r\n", "Cessna 172", "Lowest Speed", 10,
     7},
    {"BlanksInsideBracketsTrimmed", "[ Opts\t]\r\nGain=7\r\n", "Opts", "Gain", 10, 7},
    {"TextAfterClosingBracket", "[Opts] more\r\nGain=7\r\n", "Opts", "Gain", 10, 7},
    {"SectionNameUpToLastBracket", "[Opts]]\r\nGain=7\r\n", "Opts]", "Gain", 10, 7},
    {"SectionNameNotUpToFirstBracket", "[Trainer]]\r\nLowestSpeed=70\r\n", "Trainer", "LowestSpeed",
     0, 0},
    {"UnclosedSectionIsNoSection", "[Opts\r\nGain=7\r\n", "Opts", "Gain", 10, 10},
    {"SectionNameIsNotAPrefix", "[Opts2]\r\nGain=7\r\n", "Opts", "Gain", 10, 10},
    {"KeyNameIsNotAPrefix", "[Opts]\r\nGains=7\r\nGai=8\r\n", "Opts", "Gain", 10, 10},

    // Which of several answers.
    {"FirstOfTwoEqualKeysWins", "[Opts]\r\nGain=7\r\nGain=8\r\n", "Opts", "Gain", 10, 7},
    {"FirstOfTwoKeysDifferingInCaseWins", "[Opts]\r\ngain=7\r\nGAIN=8\r\n", "Opts", "Gain", 10, 7},
    {"KeyWithoutValueHidesALaterOne", "[Opts]\r\nGain\r\nGain=8\r\n", "Opts", "Gain", 10, 10},
    {"DuplicateSectionFirstAnswers", "[Opts]\r\nGain=7\r\n[Opts]\r\nGain=8\r\n", "Opts", "Gain", 10,
     7},
    {"DuplicateSectionNotSearched", "[Opts]\r\nA=1\r\n[opts]\r\nGain=8\r\n", "Opts", "Gain", 10,
     10},
    {"KeyBeforeAnySectionIsNotInOne", "Gain=7\r\n[Opts]\r\nA=1\r\n", "Opts", "Gain", 10, 10},
    {"EmptySectionNameAfterTheNamelessOne", "[]\r\nGain=7\r\n", "", "Gain", 10, 10},
    {"KeyBeforeAnySectionHasTheEmptySection", "Gain=7\r\n[Opts]\r\nGain=8\r\n", "", "Gain", 10, 7},

    // Comments are lines no plain key name matches.
    {"CommentLineSkipped", "; settings\r\n[Opts]\r\n;Gain=8\r\nGain=7\r\n", "Opts", "Gain", 10, 7},
    {"CommentedOutKeyIsMissing", "[Opts]\r\n; Gain=8\r\n", "Opts", "Gain", 10, 10},
    {"CommentedOutSectionIsMissing", "[Other]\r\n;[Opts]\r\nGain=8\r\n", "Opts", "Gain", 10, 10},
    {"CommentAfterValue", "[Opts]\r\nGain=7 ; seven\r\n", "Opts", "Gain", 10, 7},

    // The default.
    {"MissingFile", std::nullopt, "Opts", "Gain", 10, 10},
    {"MissingFileNegativeDefault", std::nullopt, "Opts", "Gain", -5, 4294967291u},
    {"EmptyFile", "", "Opts", "Gain", 10, 10},
    {"MissingSection", "[Other]\r\nGain=7\r\n", "Opts", "Gain", 10, 10},
    {"MissingKey", "[Opts]\r\nOther=7\r\n", "Opts", "Gain", 10, 10},
    {"EmptyValue", "[Opts]\r\nGain=\r\n", "Opts", "Gain", 10, 10},
    {"BlankValue", "[Opts]\r\nGain=  \t\r\n", "Opts", "Gain", 10, 10},
    {"EmptyQuotes", "[Opts]\r\nGain=\"\"\r\n", "Opts", "Gain", 10, 10},
    {"DefaultZero", "[Opts]\r\n", "Opts", "Gain", 0, 0},

    // Quotes.
    {"DoubleQuotesStripped", "[Opts]\r\nGain=\"42\"\r\n", "Opts", "Gain", 10, 42},
    {"SingleQuotesStripped", "[Opts]\r\nGain='42'\r\n", "Opts", "Gain", 10, 42},
    {"BlanksInsideQuotesSkipped", "[Opts]\r\nGain=\" 42 \"\r\n", "Opts", "Gain", 10, 42},
    {"UnmatchedQuoteReadsZero", "[Opts]\r\nGain=\"42\r\n", "Opts", "Gain", 10, 0},
    {"MixedQuotesReadZero", "[Opts]\r\nGain=\"42'\r\n", "Opts", "Gain", 10, 0},

    // The number.
    {"LeadingDigits", "[Opts]\r\nGain=42abc\r\n", "Opts", "Gain", 10, 42},
    {"DigitsUpToABlank", "[Opts]\r\nGain=4 2\r\n", "Opts", "Gain", 10, 4},
    {"NoDigitsReadZero", "[Opts]\r\nGain=abc\r\n", "Opts", "Gain", 10, 0},
    {"LeadingZeros", "[Opts]\r\nGain=007\r\n", "Opts", "Gain", 10, 7},
    {"PlusSign", "[Opts]\r\nGain=+42\r\n", "Opts", "Gain", 10, 42},
    {"MinusOne", "[Opts]\r\nGain=-1\r\n", "Opts", "Gain", 10, 4294967295u},
    {"MinusTwelve", "[Opts]\r\nGain=-12\r\n", "Opts", "Gain", 10, 4294967284u},
    {"SignAlone", "[Opts]\r\nGain=-\r\n", "Opts", "Gain", 10, 0},
    {"TwoSigns", "[Opts]\r\nGain=+-5\r\n", "Opts", "Gain", 10, 0},
    {"Hex", "[Opts]\r\nGain=0x1F\r\n", "Opts", "Gain", 10, 31},
    {"HexLowerCaseDigits", "[Opts]\r\nGain=0xff\r\n", "Opts", "Gain", 10, 255},
    {"HexLargest", "[Opts]\r\nGain=0xFFFFFFFF\r\n", "Opts", "Gain", 10, 4294967295u},
    {"HexNegative", "[Opts]\r\nGain=-0x10\r\n", "Opts", "Gain", 10, 4294967280u},
    {"HexPrefixAlone", "[Opts]\r\nGain=0x\r\n", "Opts", "Gain", 10, 0},
    {"HexUpperCasePrefixIsDecimalZero", "[Opts]\r\nGain=0X1F\r\n", "Opts", "Gain", 10, 0},
    {"OctalPrefix", "[Opts]\r\nGain=0o17\r\n", "Opts", "Gain", 10, 15},
    {"BinaryPrefix", "[Opts]\r\nGain=0b101\r\n", "Opts", "Gain", 10, 5},
    {"LargestUnsigned", "[Opts]\r\nGain=4294967295\r\n", "Opts", "Gain", 10, 4294967295u},
    {"WrapsToZero", "[Opts]\r\nGain=4294967296\r\n", "Opts", "Gain", 10, 0},
    {"WrapsToOne", "[Opts]\r\nGain=4294967297\r\n", "Opts", "Gain", 10, 1},
    {"WrapsTenBillion", "[Opts]\r\nGain=10000000000\r\n", "Opts", "Gain", 10, 1410065408u},
    {"ValueCutAt29Characters", "[Opts]\r\nGain=0000000000000000000000000000042\r\n", "Opts", "Gain",
     10, 0},
    {"ValueOf29CharactersWhole", "[Opts]\r\nGain=00000000000000000000000000042\r\n", "Opts", "Gain",
     10, 42},
};

// Counted here because the header declares the array without a bound, so sizeof cannot be applied
// to it elsewhere. A row added to the table is included without another change. The value is a
// compile-time constant, so it is valid even before the table itself has been filled at program
// start.
const std::size_t kProfileCaseCount = sizeof kProfileCases / sizeof kProfileCases[0];

} // namespace testing_support
