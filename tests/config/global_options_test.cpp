// The options section read into GlobalOptions: each value as Windows reads
// it, the gain limited and scaled, the defaults wherever nothing is read.
#include "tests/common/case_name.h"
#include "tests/config/config_fixture.h"

#include "support/config.h"

#include <ostream>

namespace {

using testing_support::operator<<;

// Each row gives an INI text, or none, and the values ReadGlobalOptions must leave in
// g_GlobalOptions. The fixture first fills that global with a marker value, the test writes the
// file, reads the options and compares the fields one by one. The texts are built ahead of the
// table because its rows hold bare pointers into them. A separate test at the end covers reading
// when the INI path has been taken away although a file exists.
struct OptionsCase {
    const char* name;
    const char* iniText; // null: no file
    std::int32_t useJoystickState;
    std::int32_t useBuffetingEffect;
    DWORD joystickGain;
    // Rows that stop after the gain expect these last two at their defaults, so only the recording
    // rows spell them out.
    UINT recordFlights = 0;
    UINT recordFlightsKeep = kDefaultRecordingsKept;
};

class GlobalOptionsRead : public ConfigUnitTest, public ::testing::WithParamInterface<OptionsCase> {
protected:
    void SetUp() override {
        // The override replaces the base set-up, so it has to call it before touching the options.
        ConfigUnitTest::SetUp();
        // Something no read gives, to see that every field is written.
        g_GlobalOptions = {77, 77, 77, 77, 77};
    }
};

TEST_P(GlobalOptionsRead, StoresTheValuesRead) {
    const OptionsCase& c = GetParam();
    // With no file written, the read has to fall back on the defaults. That is a different case
    // from a file that merely lacks the section.
    if (c.iniText != nullptr) {
        dir.WriteIni(c.iniText);
    }
    ReadGlobalOptions();
    EXPECT_EQ(g_GlobalOptions.UseJoystickState, c.useJoystickState);
    EXPECT_EQ(g_GlobalOptions.UseBuffetingEffect, c.useBuffetingEffect);
    EXPECT_EQ(g_GlobalOptions.JoystickGain, c.joystickGain);
    EXPECT_EQ(g_GlobalOptions.RecordFlights, c.recordFlights);
    EXPECT_EQ(g_GlobalOptions.RecordFlightsKeep, c.recordFlightsKeep);
    // The options write no log line of their own.
    EXPECT_TRUE(LoggedLines().empty());
}

constexpr const char* kSection = "[Haptiwing options]\r\n";

std::string Options(const char* keys) {
    return std::string(kSection) + keys;
}

// The texts live as long as the table.
const std::string kGain0 = Options("GlobalJoystickGain=0\r\n");
// A gain step is worth 1000: 1 gives 1000, 3 gives 3000 and 10 gives 10000.
const std::string kGain1 = Options("GlobalJoystickGain=1\r\n");
const std::string kGain3 = Options("GlobalJoystickGain=3\r\n");
const std::string kGain10 = Options("GlobalJoystickGain=10\r\n");
// One step past the limit: 11 is cut to 10 and so gives 10000, not 11000.
const std::string kGain11 = Options("GlobalJoystickGain=11\r\n");
const std::string kGain250 = Options("GlobalJoystickGain=250\r\n");
// Taken as unsigned, -1 is 4294967295, far above 10, so it ends at full gain and not at the
// lowest.
const std::string kGainMinus1 = Options("GlobalJoystickGain=-1\r\n");
// 4294967296 is 2 to the power 32. Its low 32 bits are all zero, so it reads as 0, which is then
// raised to 1 and gives 1000.
const std::string kGainWraps = Options("GlobalJoystickGain=4294967296\r\n");
// The value is stored as read, not reduced to 0 or 1: 2 stays 2, and -1 stays -1 in the signed
// field.
const std::string kState2 = Options("UseJoystickState=2\r\n");
const std::string kStateMinus1 = Options("UseJoystickState=-1\r\n");
const std::string kNoBuffet = Options("UseBuffetingEffect=0\r\n");
const std::string kRecording = Options("RecordFlights=1\r\nRecordFlightsKeep=5\r\n");
// A count of 0 is raised to 1, while RecordFlights keeps its 2.
const std::string kKeepNone = Options("RecordFlights=2\r\nRecordFlightsKeep=0\r\n");
const std::string kAllSet =
    "[haptiwing OPTIONS]\r\nUseJoystickState=1\r\nUseBuffetingEffect=0\r\nGlobalJoystickGain=7\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, GlobalOptionsRead,
    ::testing::Values(
        OptionsCase{"NoFile", nullptr, 0, 1, 10000},
        OptionsCase{"NoOptionsSection", "[Other]\r\nGlobalJoystickGain=3\r\nUseJoystickState=1\r\n",
                    0, 1, 10000},
        OptionsCase{"Gain0CountsAs1", kGain0.c_str(), 0, 1, 1000},
        OptionsCase{"Gain1", kGain1.c_str(), 0, 1, 1000},
        OptionsCase{"Gain3", kGain3.c_str(), 0, 1, 3000},
        OptionsCase{"Gain10", kGain10.c_str(), 0, 1, 10000},
        OptionsCase{"Gain11IsFull", kGain11.c_str(), 0, 1, 10000},
        OptionsCase{"Gain250IsFull", kGain250.c_str(), 0, 1, 10000},
        OptionsCase{"NegativeGainIsLargeSoFull", kGainMinus1.c_str(), 0, 1, 10000},
        OptionsCase{"GainWrappingToZeroCountsAs1", kGainWraps.c_str(), 0, 1, 1000},
        OptionsCase{"UseJoystickState2KeptAs2", kState2.c_str(), 2, 1, 10000},
        OptionsCase{"UseJoystickStateNegativeAsRead", kStateMinus1.c_str(), -1, 1, 10000},
        OptionsCase{"BuffetingOff", kNoBuffet.c_str(), 0, 0, 10000},
        OptionsCase{"AllThreeInASectionOfOtherCase", kAllSet.c_str(), 1, 0, 7000},
        OptionsCase{"RecordingWithItsCount", kRecording.c_str(), 0, 1, 10000, 1, 5},
        OptionsCase{"KeepingNoRecordingKeepsOne", kKeepNone.c_str(), 0, 1, 10000, 2, 1}),
    testing_support::CaseName());

// The file sets three options away from their defaults, so finding the defaults afterwards shows
// that it was not used.
TEST_F(ConfigUnitTest, OptionsWithoutAnIniPathAreTheDefaults) {
    dir.WriteIni(Options("UseJoystickState=1\r\nUseBuffetingEffect=0\r\nGlobalJoystickGain=3\r\n"));
    SetIniPath("");
    // This test runs on ConfigUnitTest and not on GlobalOptionsRead, so it has to set the marker
    // itself.
    g_GlobalOptions = {77, 77, 77, 77, 77};
    ReadGlobalOptions();
    EXPECT_EQ(g_GlobalOptions.UseJoystickState, 0);
    EXPECT_EQ(g_GlobalOptions.UseBuffetingEffect, 1);
    EXPECT_EQ(g_GlobalOptions.JoystickGain, 10000u);
}

} // namespace
