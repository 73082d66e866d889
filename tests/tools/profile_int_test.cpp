// The value check-ini predicts for a key is the one GetPrivateProfileIntA
// gives: the same table of value texts against the platform's own function
// (Windows' under Wine, the stand-in natively).
#include "check-ini/ini_text.h"
#include "work_dir.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ValueCase {
    const char* text;
};

// The quotes make the empty text and the blanks around 42 visible in the name of a failing case.
std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << '"' << c.text << '"';
}

class ProfileInt : public ::testing::TestWithParam<ValueCase> {};

// The same text takes two ways: through a file on disk to the platform's function, and through the
// parser in memory to ProfileIntOf. Both get the default 77, which no text in the table spells, so
// a fallback to the default cannot be mistaken for a number that was read.
TEST_P(ProfileInt, PredictionMatchesThePlatform) {
    testing_support::WorkDir dir;
    dir.WriteIni(std::string("[S]\nKey=") + GetParam().text + "\n");
    const unsigned platform = GetPrivateProfileIntA("S", "Key", 77, dir.iniPath().c_str());
    const auto ini = hsim::ParseIniText(std::string("[S]\nKey=") + GetParam().text + "\n");
    const hsim::IniKey* key = hsim::FindKey(ini.sections.at(0), "Key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(hsim::ProfileIntOf(key->value, 77), platform);
}

// The texts cover signs, blanks, quotes, number prefixes and trailing letters. 4294967297 is 2^32
// + 1, so it does not fit into 32 bits.
INSTANTIATE_TEST_SUITE_P(Values, ProfileInt,
                         ::testing::Values(ValueCase{"42"}, ValueCase{"  42  "}, ValueCase{""},
                                           ValueCase{"-5"}, ValueCase{"+7"}, ValueCase{"0x1F"},
                                           ValueCase{"0X10"}, ValueCase{"12abc"}, ValueCase{"abc"},
                                           ValueCase{"\"15\""}, ValueCase{"'16'"},
                                           ValueCase{"4294967297"}, ValueCase{"50 kts"},
                                           ValueCase{"007"}, ValueCase{"-0"}, ValueCase{"0o17"},
                                           ValueCase{"0b101"}, ValueCase{"0x"}));

} // namespace
