// The profile text reader: it gives Windows' answer for every file of the
// shared table (in both builds), its value rule gives the platform's answer
// for each value text, and it says where each section and key stands.
#include "platform/profile/profile_text.h"
#include "tests/common/case_name.h"

#include "tests/common/profile_cases.h"
#include "tests/common/work_dir.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using testing_support::kProfileCaseCount;
using testing_support::kProfileCases;
using testing_support::ProfileCase;

namespace {

// Needs no working directory: the reader takes the file's bytes from memory, so the table's texts
// go straight in.
class ProfileTextFiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTextFiles, AnswerAsWindows) {
    const ProfileCase& c = GetParam();
    // A row without a file is read as empty text, so a missing file has to give the same answer as
    // an empty one.
    const profile::ProfileText text = profile::ReadProfileText(c.file.value_or(""));
    // The default goes in as unsigned, so a negative one wraps: -1 is passed as 4294967295.
    EXPECT_EQ(profile::ProfileInt(text, c.section, c.key, static_cast<UINT>(c.defaultValue)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileTextFiles,
                         ::testing::ValuesIn(kProfileCases, kProfileCases + kProfileCaseCount),
                         testing_support::CaseName());

struct ValueCase {
    const char* text;
};

// The quotes make the empty text and the blanks of "  42  " visible when a case fails; the suite
// has no name generator, so the test names hold only an index.
std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << '"' << c.text << '"';
}

class ProfileTextValues : public ::testing::TestWithParam<ValueCase> {};

// No expected values are listed: the platform's function reads the same bytes from disk and its
// answer is the expectation.
TEST_P(ProfileTextValues, ReadAsThePlatformReadsThem) {
    testing_support::WorkDir dir;
    const std::string file = std::string("[S]\nKey=") + GetParam().text + "\n";
    dir.WriteIni(file);
    // No text in the list spells 77, so a result of 77 means the default was used, which differs
    // from a value read as 0.
    const unsigned platform = GetPrivateProfileIntA("S", "Key", 77, dir.iniPath().c_str());
    EXPECT_EQ(profile::ProfileInt(profile::ReadProfileText(file), "S", "Key", 77), platform);
}

// 4294967297 is 2^32 + 1, one past what wraps to 0: keeping the low 32 bits gives 1, while
// clamping would give the largest value.
INSTANTIATE_TEST_SUITE_P(Values, ProfileTextValues,
                         ::testing::Values(ValueCase{"42"}, ValueCase{"  42  "}, ValueCase{""},
                                           ValueCase{"-5"}, ValueCase{"+7"}, ValueCase{"0x1F"},
                                           ValueCase{"0X10"}, ValueCase{"12abc"}, ValueCase{"abc"},
                                           ValueCase{"\"15\""}, ValueCase{"'16'"},
                                           ValueCase{"4294967297"}, ValueCase{"50 kts"},
                                           ValueCase{"007"}, ValueCase{"-0"}, ValueCase{"0o17"},
                                           ValueCase{"0b101"}, ValueCase{"0x"}));

// "name@line:column" of every section after the nameless one and of every key.
std::vector<std::string> Positions(const profile::ProfileText& text) {
    std::vector<std::string> out;
    for (const profile::ProfileSection& section : text.sections) {
        if (section.position.line != 0) {
            out.push_back("[" + section.name + "]@" + std::to_string(section.position.line) + ":" +
                          std::to_string(section.position.column));
        }
        for (const profile::ProfileKey& key : section.keys) {
            out.push_back(key.name + "@" + std::to_string(key.position.line) + ":" +
                          std::to_string(key.position.column));
        }
    }
    return out;
}

TEST(ProfileTextPositions, CountLinesByEachLineEndAndColumnsFromTheFirstNonBlank) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(
        Positions(profile::ReadProfileText("; top\r\n\r\n  [A]\r\n\tX = 1\r\n[B] ]\r\nY\r\n")),
        (Lines{"; top@1:1", "[A]@3:3", "X@4:2", "[B]]@5:1", "Y@6:1"}));
    // A lone CR ends a line as well.
    EXPECT_EQ(Positions(profile::ReadProfileText("[A]\rX=1\r Y=2")),
              (Lines{"[A]@1:1", "X@2:1", "Y@3:2"}));
    // The length is given because the UTF-16 text is full of zero bytes. "\0001" is the zero byte
    // \000 followed by the digit 1; a shorter "\01" would be a single byte. The two mark bytes
    // take no column, so [A] starts at 1:1.
    EXPECT_EQ(
        Positions(profile::ReadProfileText(std::string("\xFF\xFE[\0A\0]\0\n\0X\0=\0001\0", 16))),
        (Lines{"[A]@1:1", "X@2:1"}));
    // The mark's bytes stay in line 1, which is then a key of the nameless section.
    const profile::ProfileText marked = profile::ReadProfileText("\xEF\xBB\xBF[A]\nX=1\n");
    EXPECT_TRUE(marked.startsWithUtf8Mark);
    EXPECT_EQ(Positions(marked), (Lines{"\xEF\xBB\xBF[A]@1:1", "X@2:1"}));
}

TEST(ProfileTextPositions, SectionNameEndsAtTheLastBracket) {
    const profile::ProfileText text = profile::ReadProfileText("[Trainer]]\n");
    // The nameless section is always the first entry, even with no keys, so the section under test
    // is at index 1.
    ASSERT_EQ(text.sections.size(), 2u);
    EXPECT_EQ(text.sections[1].name, "Trainer]");
    // Columns start at 1: "[" is 1, the name fills 2 to 9 with its own bracket, and nameEnd is the
    // closing bracket at 10, one past the name.
    EXPECT_EQ(text.sections[1].nameEnd.column, 10u);
}

} // namespace
