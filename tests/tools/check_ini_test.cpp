// check-ini: the values the plug-in will use and the warnings a pilot gets,
// from a table of INI files.
#include "check-ini/check_ini.h"
#include "check-ini/flight_notes.h"
#include "check-ini/ini_file.h"
#include "engine/effect_roster.h"
#include "tests/common/case_name.h"

#include "tests/common/profile_cases.h"
#include "tests/common/work_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using hsim::IniReport;
using testing_support::kProfileCaseCount;
using testing_support::kProfileCases;
using testing_support::ProfileCase;

namespace {

const char kOptions[] = "[Haptiwing options]\nUseJoystickState=0\nUseBuffetingEffect=1\n"
                        "GlobalJoystickGain=10\n";

// check-ini's report on a file holding `text`.
IniReport AnalyseIni(const std::string& text) {
    // The same bytes go to the disk and to IniFile, so the path and the text describe one file.
    // The directory object ends with this call, so the returned report must not need it
    // afterwards.
    testing_support::WorkDir dir;
    dir.WriteIni(text);
    return hsim::AnalyseIni(hsim::IniFile(dir.iniPath(), text));
}

// The shared table of INI files: check-ini's values are the platform's, and
// wherever a key answers, check-ini can point at its line.
class CheckIniProfileCases : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(CheckIniProfileCases, ValuesAreThePlatformsAndKeysAreFound) {
    const ProfileCase& c = GetParam();
    testing_support::WorkDir dir;
    // A case without a file writes nothing and hands IniFile empty text, which has to give the
    // same value as the platform's answer for that case.
    const std::string bytes(c.file.value_or(""));
    if (c.file) {
        dir.WriteIni(bytes);
    }
    const hsim::IniFile file(dir.iniPath(), bytes);
    const UINT answer = testing_support::PlatformAnswer(c);
    // The default is cast to UINT on its way in, so a negative one takes part as its unsigned
    // 32-bit value: -1 becomes 4294967295.
    EXPECT_EQ(file.Value(c.section, c.key, static_cast<UINT>(c.defaultValue)), answer);

    const profile::ProfileSection* section = profile::FindProfileSection(file.text(), c.section);
    // FindProfileKey needs a section to search, so it is called only when there is one. A missing
    // section therefore shows up below as a null key.
    const profile::ProfileKey* key =
        section != nullptr ? profile::FindProfileKey(*section, c.key) : nullptr;
    // An answer equal to the default proves nothing about the key, which may be absent or may
    // spell out that very value. Only a different answer must have come from a line in the file.
    if (c.expected != static_cast<UINT>(c.defaultValue)) {
        ASSERT_NE(key, nullptr);
        // Lines count from 1. In this file's warnings 0 marks one that belongs to no single line,
        // so a key that was found must have another number.
        EXPECT_NE(key->position.line, 0u);
    }
}

// The two pointers form a half-open range over the shared table. A count below the table's real
// length would drop its last cases without any failure.
INSTANTIATE_TEST_SUITE_P(Files, CheckIniProfileCases,
                         ::testing::ValuesIn(kProfileCases, kProfileCases + kProfileCaseCount),
                         testing_support::CaseName());

// What a new user met: each of these read otherwise in check-ini than in the
// plug-in.
TEST(CheckIniAsThePlugInReads, SectionNameRunsToTheLastBracket) {
    // In "[Trainer]]" the opening bracket is column 1, the name fills columns 2 to 8 and the
    // brackets are 9 and 10. The name ends before the last one, so it keeps the first closing
    // bracket and becomes "Trainer]".
    const IniReport report =
        AnalyseIni(std::string(kOptions) + "[Trainer]]\nLowestSpeed=50\nLowestFlapSpeed=40\n");
    ASSERT_EQ(report.aircraft.size(), 1u);
    EXPECT_EQ(report.aircraft[0].section, "Trainer]");
    EXPECT_THAT(hsim::FormatIniReport(report, "f.ini"),
                ::testing::HasSubstr("f.ini:5: warning: section name \"Trainer]\" runs to the "
                                     "last ']' (column 10); an aircraft named \"Trainer\" will "
                                     "not match it"));
}

TEST(CheckIniAsThePlugInReads, CrOnlyLineEnds) {
    // There is no LF anywhere. A reader that split only at LF would see one long line and find
    // neither the second section nor any key, so the values below prove that a lone CR ends a
    // line.
    const IniReport report = AnalyseIni("[Haptiwing options]\rUseJoystickState=1\r"
                                        "GlobalJoystickGain=4\r[Trainer]\rLowestSpeed=50\r"
                                        "LowestFlapSpeed=40\r");
    EXPECT_TRUE(report.hasOptionsSection);
    EXPECT_EQ(report.options.UseJoystickState, 1);
    // The key counts in thousands of the gain: 4 gives 4000, and the highest setting, 10, gives
    // 10000.
    EXPECT_EQ(report.options.JoystickGain, 4000u);
    ASSERT_EQ(report.aircraft.size(), 1u);
    EXPECT_EQ(report.aircraft[0].profile.LowestSpeed, 89);
    EXPECT_TRUE(report.warnings.empty()) << ::testing::PrintToString(report.warnings.size());
}

TEST(CheckIniAsThePlugInReads, Utf8MarkIsWarnedAbout) {
    // A hex escape in a C++ literal runs on for as long as hex digits follow. Here the bracket
    // ends the last one; text starting with a letter from A to F would have to be a separate
    // literal.
    const std::string text = "\xEF\xBB\xBF[Haptiwing options]\r\nGlobalJoystickGain=3\r\n";
    const IniReport report = AnalyseIni(text);
    EXPECT_FALSE(report.hasOptionsSection);
    EXPECT_THAT(hsim::FormatIniReport(report, "f.ini"),
                ::testing::HasSubstr(
                    "f.ini:1: warning: the file starts with a UTF-8 byte order mark, which "
                    "Windows does not recognise: [Haptiwing options] on line 1 will not be "
                    "found, nor its 1 key (under Wine the plug-in skips the mark and reads "
                    "[Haptiwing options]); save the file as ANSI, or as UTF-8 without a byte "
                    "order mark\n"));
}

// Text as UTF-16 with its byte order mark (ASCII text only).
std::string Utf16(const std::string& text, bool bigEndian) {
    // The mark is the same 16-bit value in both orders, stored high byte first for big endian and
    // low byte first for little endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        // Each character becomes two bytes, one of them zero, so '[' is 5B 00 in little endian and
        // 00 5B in big endian. Nothing is converted, which is why only ASCII works. The zero is
        // appended as a char, because an empty C string would add nothing.
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

TEST(CheckIniAsThePlugInReads, Utf16FileIsReadAsItsText) {
    const IniReport report =
        AnalyseIni(Utf16("[Haptiwing options]\r\nGlobalJoystickGain=3\r\n", false));
    EXPECT_TRUE(report.hasOptionsSection);
    EXPECT_EQ(report.options.JoystickGain, 3000u);
}

// Joins line and text into the form IniCase uses for its expected warnings, so that one prefix
// comparison checks both, and keeps the report's order.
std::vector<std::string> WarningTexts(const IniReport& report) {
    std::vector<std::string> texts;
    for (const auto& warning : report.warnings) {
        texts.push_back(std::to_string(warning.line) + ": " + warning.text);
    }
    return texts;
}

struct IniCase {
    const char* what;
    std::string text;
    // Each expected warning: "<line>: <start of the text>", in line order.
    std::vector<std::string> warnings;
};

// GoogleTest prints the parameter of a failing test through this operator. The cases are named by
// index, since their descriptions hold spaces and punctuation that a test name cannot have, so
// this is what tells the reader which case failed.
std::ostream& operator<<(std::ostream& out, const IniCase& c) {
    return out << c.what;
}

class CheckIniWarnings : public ::testing::TestWithParam<IniCase> {};

TEST_P(CheckIniWarnings, GivesExactlyTheseWarnings) {
    const std::vector<std::string> actual = WarningTexts(AnalyseIni(GetParam().text));
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the actual
    // count. The equal count also makes the match exact: an extra warning fails just as a missing
    // one does.
    ASSERT_EQ(actual.size(), GetParam().warnings.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The table may therefore leave out the end of a long warning.
        EXPECT_EQ(actual[i].rfind(GetParam().warnings[i], 0), 0u) << actual[i];
    }
}

const std::string kGoodAircraft = "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                  "HighestSpeed=160\nFlapsPositionNbr=3\n";

// Oversized numbers keep their low 32 bits: 4294967396 - 4294967296 = 100. For clipping, full
// force is 10000. A roll factor of 90 gives a scale of 81000, times 20 degrees in radians (0.349)
// is about 28270, or 283 %; factor 31 gives 97 %, and a gain of 3 brings 283 % down to 85 %. For
// the springs, 30 kt scales to 53 and the stall speed of 50 kt to 89, so 8000 / 53 * 89 is about
// 13430, or 134 %; at 41 kt, which scales to 73, it is 98 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckIniWarnings,
    ::testing::Values(
        IniCase{"good file", std::string(kOptions) + kGoodAircraft, {}},
        IniCase{"comments and blank lines",
                "; pilot notes\n\n" + std::string(kOptions) + "# more\n" + kGoodAircraft,
                {}},
        IniCase{"misspelt key",
                std::string(kOptions) + "[Trainer]\nLowestSpped=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=160\nFlapsPositionNbr=3\n",
                {"6: unknown key \"LowestSpped\" in [Trainer] (did you mean \"LowestSpeed\"?)",
                 "7: \"LowestFlapSpeed\" is set but \"LowestSpeed\" is not"}},
        IniCase{"unknown key far from any",
                std::string(kOptions) + kGoodAircraft + "Colour=red\n",
                {"10: unknown key \"Colour\" in [Trainer]; the plug-in ignores it"}},
        IniCase{"unknown option",
                std::string(kOptions) + "UseBuffeting=1\n" + kGoodAircraft,
                {"5: unknown key \"UseBuffeting\" in [Haptiwing options] (did you mean "
                 "\"UseBuffetingEffect\"?)"}},
        IniCase{"highest speed zero",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=0\nFlapsPositionNbr=3\n",
                {"8: \"HighestSpeed\" reads as 0"}},
        IniCase{"flaps count zero",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=160\nFlapsPositionNbr=0\n",
                {"9: \"FlapsPositionNbr\" reads as 0"}},
        IniCase{"flap speed not below",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=50\n"
                                        "HighestSpeed=160\nFlapsPositionNbr=3\n",
                {"7: \"LowestFlapSpeed\" is not below \"LowestSpeed\""}},
        IniCase{"flap speed without lowest speed",
                std::string(kOptions) + "[Trainer]\nLowestFlapSpeed=40\nHighestSpeed=160\n"
                                        "AccelerationRollFactor=5\nFlapsPositionNbr=3\n",
                {"6: \"LowestFlapSpeed\" is set but \"LowestSpeed\" is not"}},
        IniCase{"negative value",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=-50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=160\nFlapsPositionNbr=3\n",
                {"6: \"LowestSpeed\" is negative (-50); the plug-in reads it as 4294967246"}},
        IniCase{"speed beyond 32 bits",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=4294967396\nFlapsPositionNbr=3\n",
                {"8: \"HighestSpeed\" is 4294967396, which does not fit in 32 bits; the plug-in "
                 "reads it as 100"}},
        IniCase{"flaps count beyond 32 bits",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=160\nFlapsPositionNbr=99999999999\n",
                {"9: \"FlapsPositionNbr\" is 99999999999, which does not fit in 32 bits; the "
                 "plug-in reads it as 1215752191"}},
        IniCase{"largest 32-bit value",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=160\nFlapsPositionNbr=4294967295\n",
                {}},
        IniCase{"non-numeric value",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=fifty\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=160\nFlapsPositionNbr=3\n",
                {"6: \"LowestSpeed\" is not a whole number (\"fifty\"); the plug-in reads it as 0",
                 "7: \"LowestFlapSpeed\" is set but \"LowestSpeed\" is not"}},
        IniCase{
            "trailing text",
            std::string(kOptions) + "[Trainer]\nLowestSpeed=50 kts\n"
                                    "LowestFlapSpeed=40\nHighestSpeed=160\n"
                                    "FlapsPositionNbr=3\n",
            {"6: \"LowestSpeed\" is not a whole number (\"50 kts\"); the plug-in reads it as 50"}},
        IniCase{"empty value",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=160\nAccelerationRollFactor=4\n"
                                        "FlapsPositionNbr=3\n",
                {"6: \"LowestSpeed\" has no value; the plug-in uses the default 0",
                 "7: \"LowestFlapSpeed\" is set but"}},
        IniCase{"duplicate key",
                std::string(kOptions) + kGoodAircraft + "lowestspeed=60\n",
                {"10: key \"lowestspeed\" appears again in [Trainer] (first at line 6)"}},
        IniCase{"duplicate section",
                std::string(kOptions) + kGoodAircraft +
                    "[TRAINER]\n"
                    "LowestSpeed=70\n",
                {"10: section [TRAINER] appears again (first at line 5)"}},
        IniCase{"section counted as missing",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=80\n",
                {"5: [Trainer] has 5 of its 6 keys missing or at their defaults"}},
        IniCase{"defaults spelt out count as defaults",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=90\nHighestSpeed=500\n"
                                        "AccelerationRollFactor=9\nAccelerationPitchFactor=9\n"
                                        "FlapsPositionNbr=1\n",
                {"5: [Trainer] has 5 of its 6 keys"}},
        IniCase{"options out of range",
                "[Haptiwing options]\nUseJoystickState=2\nUseBuffetingEffect=3\n"
                "GlobalJoystickGain=0\n" +
                    kGoodAircraft,
                {"2: \"UseJoystickState\" 2 is outside 0..1",
                 "3: \"UseBuffetingEffect\" 3 is outside 0..1",
                 "4: \"GlobalJoystickGain\" 0 is outside 1..10; the plug-in uses 1"}},
        IniCase{"gain above ten",
                "[Haptiwing options]\nGlobalJoystickGain=250\n" + kGoodAircraft,
                {"2: \"GlobalJoystickGain\" 250 is outside 1..10; the plug-in uses 10"}},
        IniCase{"no options section", kGoodAircraft, {"0: no [Haptiwing options] section"}},
        // Values that make a force pass full force in ordinary flight: the
        // pilot feels it cut, and the file alone shows it.
        IniCase{"roll factor ten times too large",
                std::string(kOptions) + kGoodAircraft + "AccelerationRollFactor=90\n",
                {"10: \"AccelerationRollFactor\" 90 makes the roll push clip in ordinary "
                 "flight: at 20 degrees a second it asks for 283 % of full force after the gain "
                 "of 100 %, 183 % more than the device gives; 0..31 does not clip"}},
        IniCase{"the same factor at a gain that leaves room",
                "[Haptiwing options]\nGlobalJoystickGain=3\n" + kGoodAircraft +
                    "AccelerationRollFactor=90\n",
                {}},
        IniCase{"the largest roll factor that does not clip",
                std::string(kOptions) + kGoodAircraft + "AccelerationRollFactor=31\n",
                {}},
        IniCase{"a negative pitch factor",
                std::string(kOptions) + kGoodAircraft + "AccelerationPitchFactor=-5\n",
                {"10: \"AccelerationPitchFactor\" is negative (-5); the plug-in reads it as "
                 "4294967291",
                 "10: \"AccelerationPitchFactor\" 4294967291 makes the pitch push clip in "
                 "ordinary flight: at 10 degrees a second it asks for 8245745264 % of full "
                 "force after the gain of 100 %, 8245745164 % more than the device gives; "
                 "0..52 does not clip"}},
        IniCase{"a highest speed below the stall speed",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=30\nFlapsPositionNbr=3\n",
                {"8: \"HighestSpeed\" 30 kt makes the springs and dampers clip in ordinary "
                 "flight: already at the stall speed (\"LowestSpeed\" 50 kt) they ask for 134 % "
                 "of full force after the gain of 100 %, 34 % more than the device gives; 41 kt "
                 "and above does not clip there"}},
        IniCase{"the least highest speed that does not clip there",
                std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nLowestFlapSpeed=40\n"
                                        "HighestSpeed=41\nFlapsPositionNbr=3\n",
                {}},
        IniCase{"stray line",
                std::string(kOptions) + "just words\n" + kGoodAircraft,
                {"5: not a [section] or key=value line"}},
        IniCase{"UTF-8 mark before a section with keys: one warning, not one per key",
                "\xEF\xBB\xBF" + kGoodAircraft + kOptions,
                {"1: the file starts with a UTF-8 byte order mark, which Windows does not "
                 "recognise: [Trainer] on line 1 will not be found, nor its 4 keys (under Wine "
                 "the plug-in skips the mark and reads [Trainer])"}},
        IniCase{"UTF-8 mark before a stray line warns of both",
                "\xEF\xBB\xBFjust words\nmore words\n" + std::string(kOptions),
                {"1: the file starts with a UTF-8 byte order mark, which Windows does not "
                 "recognise: it reads the mark as part of line 1",
                 "2: not a [section] or key=value line"}},
        IniCase{"UTF-16 BE: one warning for the file, none per line",
                Utf16(std::string(kOptions) + kGoodAircraft, true),
                {"0: the file is UTF-16 BE with a byte order mark, which Windows does not "
                 "recognise: it finds none of the file's sections and keys, so the options take "
                 "their defaults and every aircraft counts as missing (under Wine the plug-in "
                 "reads the file as UTF-16 text)"}},
        IniCase{"UTF-16 LE reads clean", Utf16(std::string(kOptions) + kGoodAircraft, false), {}},
        IniCase{"name too long",
                std::string(kOptions) + "[" + std::string(64, 'A') +
                    "]\nLowestSpeed=50\n"
                    "LowestFlapSpeed=40\n",
                {"5: section name is longer than the 63 characters"}}));

TEST(CheckIniValues, SpeedsScaleByTheSinglePrecisionFactor) {
    // Gives all six keys, each with a value other than its default, so that every derived field of
    // the profile comes from the file.
    const IniReport report =
        AnalyseIni(std::string(kOptions) + "[A]\nLowestSpeed=100\nLowestFlapSpeed=80\n"
                                           "HighestSpeed=250\nAccelerationRollFactor=4\n"
                                           "AccelerationPitchFactor=7\nFlapsPositionNbr=4\n");
    ASSERT_EQ(report.aircraft.size(), 1u);
    const AircraftProfile& s = report.aircraft[0].profile;
    // Each scaled speed is one below 1.8 times the key: 100 gives 179, not 180, and 250 gives 449.
    // The float nearest to 1.8 lies slightly under it, so a product that is cut to a whole number
    // without first being rounded to float falls just short. Rounding to nearest, or a factor in
    // double precision, would break these values.
    EXPECT_EQ(s.LowestSpeed, 179);
    EXPECT_EQ(s.LowestFlapSpeed, 143);
    EXPECT_EQ(s.HighestSpeed, 449);
    // The scale divides by the speed after scaling, 449, not by the 250 of the file. The division
    // is done in double and then narrowed, and the comparison is exact.
    EXPECT_EQ(s.SpringScale, static_cast<float>(8000.0 / 449));
    // The roll factor counts 900 a step, so 4 gives 3600; the pitch factor counts 1100 a step, so
    // 7 gives 7700.
    EXPECT_EQ(s.RollScale, 3600.0f);
    EXPECT_EQ(s.PitchScale, 7700.0f);
    EXPECT_EQ(report.aircraft[0].defaults, 0);
    // Calls the conversion directly for the default highest speed, 500, and for the 50 that many
    // of the files here use.
    EXPECT_EQ(ScaleSpeed(500), 899);
    EXPECT_EQ(ScaleSpeed(50), 89);
}

TEST(CheckIniValues, StallSpeedsAndTheBuffetAreShownByTheMappingsRules) {
    const std::string text = hsim::FormatIniReport(
        AnalyseIni(std::string(kOptions) + "[A]\nLowestSpeed=120\nLowestFlapSpeed=100\n"
                                           "FlapsPositionNbr=4\n"),
        "f.ini");
    // The speeds 120 and 100 scale to 215 and 179. The 36 between them is shared over four flap
    // positions, 9 for each: 215, 206, 197, 188, 179. Position 0 takes LowestSpeed and the last
    // one LowestFlapSpeed.
    EXPECT_THAT(text,
                ::testing::HasSubstr(
                    "stall speed by flaps      0: 215, 1: 206, 2: 197, 3: 188, 4: 179 km/h\n"));
    // The margin goes through the same conversion as the speeds: 11 kt times 1.8 is 19.8, which is
    // cut to 19 km/h.
    EXPECT_THAT(
        text, ::testing::HasSubstr(
                  "stall buffet              within 19 km/h (11 kt) of the stall speed, 5000 at it "
                  "down to 250\n"));
}

TEST(CheckIniValues, AllDefaultsGiveTheDefaultProfileAndCountAsMissing) {
    const IniReport report = AnalyseIni(std::string(kOptions) + "[Empty]\n");
    const AircraftProfile& s = report.aircraft.at(0).profile;
    // A stall speed that is not given is stored as -1, not as a scaled 0, so code that uses the
    // profile can tell it from a real speed. HighestSpeed does have a usable default, 500, which
    // scales to 899.
    EXPECT_EQ(s.LowestSpeed, -1);
    EXPECT_EQ(s.LowestFlapSpeed, -1);
    EXPECT_EQ(s.HighestSpeed, 899);
    EXPECT_EQ(s.SpringScale, 8000.0f / 899);
    // An empty section has all six keys at their defaults and is treated like a section that is
    // not there, although its name was read and it is listed in the report.
    EXPECT_EQ(report.aircraft.at(0).defaults, 6);
    EXPECT_FALSE(report.aircraft.at(0).found());
}

TEST(CheckIniValues, FourDefaultsStillCountAsFound) {
    const IniReport report =
        AnalyseIni(std::string(kOptions) + "[Two]\nLowestSpeed=60\nLowestFlapSpeed=50\n");
    // Together with the table's cases of five defaults, which count as missing, this fixes the
    // limit: four of six still make a usable section, five do not.
    EXPECT_EQ(report.aircraft.at(0).defaults, 4);
    EXPECT_TRUE(report.aircraft.at(0).found());
}

// The first line names the encoding, by its byte order mark, and whether
// Windows and Wine read it alike.
TEST(CheckIniFormat, NamesTheEncodingFirst) {
    const std::string text = std::string(kOptions) + kGoodAircraft;
    // Pairs the bytes of a file with the first line its report must have. All four hold the same
    // text, so only the encoding can change that line.
    const std::pair<std::string, const char*> cases[] = {
        {text, "encoding: plain text, no byte order mark (ANSI, or UTF-8 without a mark); the "
               "plug-in reads it alike on Windows and under Wine\n"},
        {"\xEF\xBB\xBF" + text, "encoding: UTF-8 with a byte order mark; Windows and Wine read "
                                "it differently (see the warning)\n"},
        {Utf16(text, false), "encoding: UTF-16 LE with a byte order mark; the plug-in reads it "
                             "alike on Windows and under Wine\n"},
        {Utf16(text, true), "encoding: UTF-16 BE with a byte order mark; Windows and Wine read it "
                            "differently (see the warning)\n"},
    };
    for (const auto& [bytes, line] : cases) {
        // The options heading has to follow after one blank line in all four cases, even for the
        // two encodings in which the section is not found, because the report then still prints
        // the options.
        EXPECT_THAT(hsim::FormatIniReport(AnalyseIni(bytes), "f.ini"),
                    ::testing::StartsWith(std::string(line) + "\n[Haptiwing options]"));
    }
}

TEST(CheckIniFormat, PrintsEveryValueAndEachWarningWithFileAndLine) {
    const std::string text = hsim::FormatIniReport(
        AnalyseIni(std::string(kOptions) + "[Trainer]\nLowestSpped=5\n"), "my.ini");
    EXPECT_THAT(text, ::testing::HasSubstr("GlobalJoystickGain        10 -> gain 10000"));
    EXPECT_THAT(text, ::testing::HasSubstr("[Trainer] NOT FOUND (6 of 6 keys at their defaults"));
    // The file does not set this key; the report shows the default too, both in knots and as the
    // converted speed.
    EXPECT_THAT(text, ::testing::HasSubstr("HighestSpeed              500 kt -> 899 km/h"));
    EXPECT_THAT(text, ::testing::HasSubstr("my.ini:6: warning: unknown key \"LowestSpped\""));
}

// What the INI file explains about a flight of [Trainer], each note tied to
// the effects it explains, for the report to show beside them.
struct NoteCase {
    // Each case expects one note at most. The listed effects must all be explained by it, but the
    // list need not be complete.
    const char* what;
    std::string text;
    std::string start;        // of the one note expected; empty: no note
    std::vector<int> effects; // that it explains
};

TEST(CheckIniFlightNotes, EachExplainsTheEffectsItBearsOn) {
    // The notes and kEffectRoster both take an effect as a plain int, hence the casts from
    // EffectId.
    const int buffet = static_cast<int>(EffectId::Buff);
    const int roll = static_cast<int>(EffectId::RollAccel);
    const int xSpring = static_cast<int>(EffectId::XSpring);
    // A missing section affects effects of several kinds, because the whole profile then falls
    // back to its defaults, while a single bad key affects only the effect it feeds. The last case
    // does give a warning in check-ini, for an unknown key, but in [Other], so a flight of
    // [Trainer] must not show it.
    const NoteCase cases[] = {
        {"a good file", std::string(kOptions) + kGoodAircraft, "", {}},
        {"the buffet switched off",
         "[Haptiwing options]\nUseBuffetingEffect=0\n" + kGoodAircraft,
         "\"UseBuffetingEffect\" is 0, not 1: the plug-in never sets the buffet's level",
         {buffet}},
        {"no flap speed, so no buffet",
         std::string(kOptions) + "[Trainer]\nLowestSpeed=50\nHighestSpeed=160\n"
                                 "AccelerationRollFactor=5\nFlapsPositionNbr=3\n",
         "[Trainer] (line 5) gives no \"LowestFlapSpeed\"",
         {buffet}},
        {"no section for the aircraft",
         std::string(kOptions) + "[Other]\nLowestSpeed=50\nLowestFlapSpeed=40\n",
         "no section [Trainer]",
         {buffet, xSpring, roll}},
        {"a roll factor that clips",
         std::string(kOptions) + kGoodAircraft + "AccelerationRollFactor=90\n",
         "\"AccelerationRollFactor\" 90 makes the roll push clip",
         {roll}},
        {"a warning in another aircraft's section is not this flight's",
         std::string(kOptions) + kGoodAircraft + "[Other]\nColour=red\n",
         "",
         {}},
    };
    for (const NoteCase& c : cases) {
        // All cases run in one test, so this puts the name of the case on every failure inside the
        // loop, including those of the asserts.
        SCOPED_TRACE(c.what);
        testing_support::WorkDir dir;
        dir.WriteIni(c.text);
        const std::vector<hsim::FlightNote> notes =
            hsim::FlightIniNotes(hsim::IniFile(dir.iniPath(), c.text), "Trainer");
        if (c.start.empty()) {
            // The streamed text is evaluated only when the expectation fails, and then the list
            // has a first note; on success front() is not called on an empty list.
            EXPECT_TRUE(notes.empty()) << notes.front().text;
            // With no note there is no notes[0], so the checks below must be skipped.
            continue;
        }
        ASSERT_EQ(notes.size(), 1u) << notes.back().text;
        EXPECT_EQ(notes[0].text.rfind(c.start, 0), 0u) << notes[0].text;
        for (const int effect : c.effects) {
            EXPECT_TRUE(notes[0].Explains(effect)) << kEffectRoster[effect].name;
        }
        // The counterpart to the loop above: a note that claimed to explain every effect would
        // pass there but fail here, as none of these cases bears on this effect.
        EXPECT_FALSE(notes[0].Explains(static_cast<int>(EffectId::Taxi)));
    }
}

} // namespace
