// The user aircraft's profile load: the host asked for the aircraft and its
// name, the section of that name read into AircraftProfile, the flight
// records reset, and an aircraft without a section reported on screen and in
// the log.
#include "tests/common/case_name.h"
#include "tests/config/config_fixture.h"

#include "host/flight_records.h"
#include "support/config.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

using standin::ShownMessage;

namespace {

using testing_support::operator<<;

constexpr const char* kName = "Cessna 172";
// 2147483647, where speeds too large for the profile's signed fields are expected to stop.
constexpr std::int32_t kLargestSpeed = std::numeric_limits<std::int32_t>::max();

// The texts in these helpers are spelled out instead of taken from log_lines.h, so a change to a
// constant there shows up as a failing test.
std::string NotFoundText(const std::string& name) {
    return "Plane [" + name + "] not found in HAPTIWING.INI, you could add it !";
}

std::vector<std::string> FoundLines(const std::string& name) {
    return {"===== GetCurrentPlane( ) SUCCEEDED", name};
}

// The order counts, because the vectors are compared element by element: first the text also shown
// on screen, then the marker line, then the bare name on a line of its own.
std::vector<std::string> NotFoundLines(const std::string& name) {
    return {NotFoundText(name), "***** GetCurrentPlane( ) FAILED with INI file", name};
}

// Looks at raw bytes, so padding and fields no test names are covered too. A float passes only as
// positive zero.
bool AllZero(const void* bytes, std::size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    return std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
}

class CurrentPlaneTest : public ConfigUnitTest {
protected:
    // Replaces the base SetUp, so it has to call it first: that call fills the host table, sets
    // the INI path and opens the log GetCurrentPlane needs. The base TearDown still runs as
    // inherited.
    void SetUp() override {
        ConfigUnitTest::SetUp();
        host.state.aircraftName = kName;
        // Starts as TRUE so that the clearing can be observed; the flag is a global and would
        // otherwise keep the value an earlier test left.
        g_bSituationReady = TRUE;
        // What a previous flight left behind.
        std::memset(&g_AircraftProfile, 0xAB, sizeof g_AircraftProfile);
        // The filler is not zero, so a field the load forgets to reset fails the checks instead of
        // passing by luck.
        std::memset(&g_CurSample, 0xAB, sizeof g_CurSample);
        std::memset(&g_PrevSample, 0xAB, sizeof g_PrevSample);
        std::memset(&g_CurFlags, 0xAB, sizeof g_CurFlags);
        std::memset(&g_PrevFlags, 0xAB, sizeof g_PrevFlags);
        std::memset(&g_UserAircraft, 0xAB, sizeof g_UserAircraft);
    }
};

// --- the profile read from the section ---

struct ProfileCase {
    const char* name;
    const char* iniText; // null: no file
    // The speeds and scales in a row are the values expected in the profile after conversion, not
    // the numbers written in the INI text.
    std::int32_t lowestSpeed;
    std::int32_t lowestFlapSpeed;
    std::int32_t highestSpeed;
    float springScale;
    float rollScale;
    float pitchScale;
    std::int32_t flapsPositionNbr;
    // Follows from the values and not from the section being there. In the rows below, at least
    // two of the six keys must differ from their defaults: LowestSpeed alone gives false, and
    // LowestSpeed with LowestFlapSpeed gives true.
    bool found;
};

class ProfileLoad : public CurrentPlaneTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileLoad, ReadsTheSectionAndReportsWhetherItWasFound) {
    const ProfileCase& c = GetParam();
    // Each test has a fresh directory, so skipping the write really means that no INI file exists.
    if (c.iniText != nullptr) {
        dir.WriteIni(c.iniText);
    }
    GetCurrentPlane();

    const AircraftProfile& p = g_AircraftProfile;
    EXPECT_STREQ(p.szAircraftName, kName);
    EXPECT_EQ(p.LowestSpeed, c.lowestSpeed);
    EXPECT_EQ(p.LowestFlapSpeed, c.lowestFlapSpeed);
    EXPECT_EQ(p.HighestSpeed, c.highestSpeed);
    EXPECT_EQ(p.SpringScale, c.springScale);
    EXPECT_EQ(p.RollScale, c.rollScale);
    EXPECT_EQ(p.PitchScale, c.pitchScale);
    EXPECT_EQ(p.FlapsPositionNbr, c.flapsPositionNbr);
    // There is no key of its own for this field in the rows; it is expected to repeat the
    // converted LowestSpeed.
    EXPECT_EQ(p.StallSpeed, c.lowestSpeed);

    if (c.found) {
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(LoggedLines(), FoundLines(kName));
    } else {
        // Shown for three seconds, and exactly once, since the whole list of messages is compared.
        EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{NotFoundText(kName), 3}}));
        EXPECT_EQ(LoggedLines(), NotFoundLines(kName));
    }
    // Cleared whenever the host gave an aircraft, found or not.
    EXPECT_FALSE(g_bSituationReady);
}

float Spring(double highest) {
    // Divides in double and rounds to float once, at the end. EXPECT_EQ compares floats exactly,
    // so rounding the speed to float first could miss by the last bit. For 899 the result is about
    // 8.9.
    return static_cast<float>(8000.0 / highest);
}

// 899 is what the default HighestSpeed of 500 becomes after conversion, as the row that spells out
// the defaults shows.
const float kDefaultSpring = Spring(899);
// The default factor 9 times 900; the pitch scale below is 9 times 1100. In the row with every
// key, the factors 5 and 7 give 4500 and 7700 in the same way.
constexpr float kDefaultRoll = 8100.0f;
constexpr float kDefaultPitch = 9900.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Speeds are expected to be multiplied by a factor just under 1.8 and cut to a whole number, which
// is why 100 gives 179 and not 180, and 250 gives 449. The row with 1000000000 shows the factor
// most clearly, with 1799999952. A missing low speed stays at -1 unconverted, whereas a -1 written
// in the file is read as 4294967295 and ends at the largest speed.
INSTANTIATE_TEST_SUITE_P(
    Sections, ProfileLoad,
    ::testing::Values(
        ProfileCase{"NoFile", nullptr, -1, -1, 899, kDefaultSpring, kDefaultRoll, kDefaultPitch, 1,
                    false},
        ProfileCase{"NoSection", "[Piper Cub]\r\nLowestSpeed=50\r\nLowestFlapSpeed=40\r\n", -1, -1,
                    899, kDefaultSpring, kDefaultRoll, kDefaultPitch, 1, false},
        // Five defaults: not found, yet the one value read is in force.
        ProfileCase{"OnlyLowestSpeed", "[Cessna 172]\r\nLowestSpeed=80\r\n", 143, -1, 899,
                    kDefaultSpring, kDefaultRoll, kDefaultPitch, 1, false},
        ProfileCase{"LowestAndLowestFlapSpeed",
                    "[Cessna 172]\r\nLowestSpeed=100\r\nLowestFlapSpeed=50\r\n", 179, 89, 899,
                    kDefaultSpring, kDefaultRoll, kDefaultPitch, 1, true},
        // A key spelled out at its default counts as a default.
        ProfileCase{"DefaultsSpelledOut",
                    "[Cessna 172]\r\nLowestSpeed=90\r\nHighestSpeed=500\r\n"
                    "AccelerationRollFactor=9\r\nAccelerationPitchFactor=9\r\n"
                    "FlapsPositionNbr=1\r\n",
                    161, -1, 899, kDefaultSpring, kDefaultRoll, kDefaultPitch, 1, false},
        ProfileCase{"ScaledSpeeds",
                    "[Cessna 172]\r\nLowestSpeed=100\r\nLowestFlapSpeed=80\r\nHighestSpeed=250\r\n",
                    179, 143, 449, Spring(449), kDefaultRoll, kDefaultPitch, 1, true},
        ProfileCase{"EveryKey",
                    "[Cessna 172]\r\nLowestSpeed=120\r\nLowestFlapSpeed=100\r\n"
                    "HighestSpeed=300\r\nAccelerationRollFactor=5\r\n"
                    "AccelerationPitchFactor=7\r\nFlapsPositionNbr=4\r\n",
                    215, 179, 539, Spring(539), 4500.0f, 7700.0f, 4, true},
        ProfileCase{"SectionNameOfOtherCase",
                    "[CESSNA 172]\r\nLowestSpeed=100\r\nLowestFlapSpeed=50\r\n", 179, 89, 899,
                    kDefaultSpring, kDefaultRoll, kDefaultPitch, 1, true},
        ProfileCase{"HighestSpeedZeroGivesAnInfiniteSpringScale",
                    "[Cessna 172]\r\nLowestSpeed=50\r\nHighestSpeed=0\r\n", 89, -1, 0, kInfinity,
                    kDefaultRoll, kDefaultPitch, 1, true},
        ProfileCase{"FlapsPositionNbrZero",
                    "[Cessna 172]\r\nLowestSpeed=50\r\nFlapsPositionNbr=0\r\n", 89, -1, 899,
                    kDefaultSpring, kDefaultRoll, kDefaultPitch, 0, true},
        ProfileCase{"LargeSpeedInRange",
                    "[Cessna 172]\r\nLowestSpeed=1000000000\r\nHighestSpeed=1193046471\r\n",
                    1799999952, -1, 2147483590, Spring(2147483590), kDefaultRoll, kDefaultPitch, 1,
                    true},
        // Negative values arrive as large unsigned ones; speeds beyond the
        // 32-bit range are held at the largest.
        ProfileCase{"NegativeValuesReadAsLargeUnsigned",
                    "[Cessna 172]\r\nLowestSpeed=-1\r\nLowestFlapSpeed=-2\r\nHighestSpeed=-1\r\n"
                    "AccelerationRollFactor=-1\r\nAccelerationPitchFactor=-1\r\n"
                    "FlapsPositionNbr=-1\r\n",
                    kLargestSpeed, kLargestSpeed, kLargestSpeed, Spring(kLargestSpeed),
                    static_cast<float>(4294967295.0 * 900.0),
                    static_cast<float>(4294967295.0 * 1100.0), -1, true}),
    testing_support::CaseName());

// --- messages, log lines and the host's slots ---

TEST_F(CurrentPlaneTest, AircraftWithoutSectionIsShownForThreeSecondsAndLoggedInThreeLines) {
    // The file exists and can be read but has no section for the aircraft, unlike the rows above
    // that have no file at all.
    dir.WriteIni("[Haptiwing options]\r\nGlobalJoystickGain=5\r\n");
    GetCurrentPlane();
    // Asserted, not just expected, because the next checks index the first message.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Plane [Cessna 172] not found in HAPTIWING.INI, you could add it !");
    EXPECT_EQ(host.messages[0].seconds, 3);
    EXPECT_EQ(LoggedLines(),
              (std::vector<std::string>{
                  "Plane [Cessna 172] not found in HAPTIWING.INI, you could add it !",
                  "***** GetCurrentPlane( ) FAILED with INI file", "Cessna 172"}));
}

TEST_F(CurrentPlaneTest, AsksTheHostForAircraftNameAndInfoOnceEach) {
    GetCurrentPlane();
    EXPECT_EQ(host.slotCalls[host_slot::kGetUserAircraft], 1);
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectName], 1);
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectInfo], 1);
    EXPECT_TRUE(host.unexpectedSlots.empty());
}

TEST_F(CurrentPlaneTest, RecordsAreResetAndTheAircraftReferenceFilled) {
    GetCurrentPlane();
    // Both records must match, so the first comparison of current with previous flags sees no
    // change. The gear counts as down, so clearing the records to zero is not enough.
    for (const FlightFlags* flags : {&g_CurFlags, &g_PrevFlags}) {
        EXPECT_EQ(flags->bAirborne, 0);
        EXPECT_EQ(flags->bGearUp, 0);
        EXPECT_EQ(flags->bGearDown, 1);
        EXPECT_EQ(flags->nFlapsPosition, 0);
    }
    EXPECT_TRUE(AllZero(&g_CurSample, sizeof g_CurSample));
    EXPECT_TRUE(AllZero(&g_PrevSample, sizeof g_PrevSample));
    EXPECT_EQ(g_UserAircraft.dwWords[0], standin::kUserAircraftTag);
    EXPECT_EQ(g_UserAircraft.dwWords[1], 1u);
    EXPECT_EQ(g_UserAircraft.dwWords[2], 0u);
    EXPECT_EQ(g_UserAircraft.dwWords[3], 0u);
}

class NoUserAircraft : public CurrentPlaneTest, public ::testing::WithParamInterface<BOOL> {};

// Runs with the flag set and with it cleared: one value alone could not tell a flag left alone
// from one that the load always writes.
TEST_P(NoUserAircraft, LeavesTheProfileZeroAndTheSituationFlagAsItWas) {
    host.state.hasUserAircraft = false;
    g_bSituationReady = GetParam();
    // Offers speeds that must stay unread. A lookup under the usual name would find 100 and store
    // 179, and even a failed lookup would store defaults that are not zero.
    dir.WriteIni("[]\r\nLowestSpeed=100\r\n[Cessna 172]\r\nLowestSpeed=100\r\n");
    GetCurrentPlane();

    // All zero, not the defaults: LowestSpeed 0 rather than -1.
    EXPECT_TRUE(AllZero(&g_AircraftProfile, sizeof g_AircraftProfile));
    EXPECT_EQ(g_bSituationReady, GetParam());
    // The load is expected to log the success line here too, followed by an empty line where the
    // name would be; LogLines returns that line as an empty string.
    EXPECT_EQ(LoggedLines(), FoundLines(""));
    EXPECT_TRUE(host.messages.empty());
    // Without an aircraft there is nothing to ask about, so neither the name nor the info slot may
    // be called.
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectName], 0);
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectInfo], 0);
    // The records are reset all the same.
    EXPECT_TRUE(AllZero(&g_UserAircraft, sizeof g_UserAircraft));
    EXPECT_EQ(g_CurFlags.bGearDown, 1);
    EXPECT_EQ(g_PrevFlags.bGearDown, 1);
    EXPECT_EQ(g_CurFlags.bAirborne, 0);
    EXPECT_TRUE(AllZero(&g_CurSample, sizeof g_CurSample));
}

INSTANTIATE_TEST_SUITE_P(SituationFlag, NoUserAircraft, ::testing::Values(TRUE, FALSE),
                         [](const auto& info) {
                             return std::string(info.param ? "WasReady" : "WasNotReady");
                         });

// --- the name ---

std::string LongName(std::size_t length) {
    // Repeats the alphabet, so a shorter name is always the beginning of a longer one. The tests
    // rely on this: cutting the 80-letter name to 63 letters gives exactly LongName(63), which
    // ends in K.
    std::string name;
    for (std::size_t i = 0; name.size() < length; ++i) {
        name += static_cast<char>('A' + i % 26);
    }
    return name;
}

TEST_F(CurrentPlaneTest, NameOf63CharactersNamesTheSection) {
    // The longest name that fits: 63 characters and the terminator fill the 64 bytes of
    // szAircraftName.
    const std::string name = LongName(63);
    host.state.aircraftName = name;
    dir.WriteIni("[" + name + "]\r\nLowestSpeed=100\r\nLowestFlapSpeed=50\r\n");
    GetCurrentPlane();
    EXPECT_EQ(g_AircraftProfile.LowestSpeed, 179);
    EXPECT_EQ(LoggedLines(), FoundLines(name));
}

TEST_F(CurrentPlaneTest, NameOf63CharactersIsShownWhole) {
    const std::string name = LongName(63);
    host.state.aircraftName = name;
    GetCurrentPlane();
    // With this name the message has 118 characters, well under the 257 a log line keeps, so it is
    // expected whole on screen and in the log.
    EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{NotFoundText(name), 3}}));
    EXPECT_EQ(LoggedLines(), NotFoundLines(name));
}

// A host that fills all 64 bytes leaves no terminator: the name is what fits
// before the last byte.
TEST_F(CurrentPlaneTest, UnterminatedNameIsCutBeforeTheLastByteWhereverUsed) {
    host.state.aircraftName = LongName(80);
    host.state.nameUnterminated = true;
    const std::string used = LongName(63);
    // The section carries one letter more than the name that is kept. It would be found only if
    // the 64th byte were used as part of the name, so the not-found report proves the cut.
    dir.WriteIni("[" + LongName(64) + "]\r\nLowestSpeed=100\r\nLowestFlapSpeed=50\r\n");
    GetCurrentPlane();
    EXPECT_EQ(g_AircraftProfile.szAircraftName[63], '\0');
    EXPECT_EQ(std::string(g_AircraftProfile.szAircraftName), used);
    EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{NotFoundText(used), 3}}));
    EXPECT_EQ(LoggedLines(), NotFoundLines(used));
}

TEST_F(CurrentPlaneTest, UnterminatedNameFindsTheSectionOfWhatFits) {
    host.state.aircraftName = LongName(80);
    host.state.nameUnterminated = true;
    // The counterpart of the test before: a section named by the 63 letters that are kept is
    // found, and its 100 is stored as 179.
    dir.WriteIni("[" + LongName(63) + "]\r\nLowestSpeed=100\r\nLowestFlapSpeed=50\r\n");
    GetCurrentPlane();
    EXPECT_EQ(g_AircraftProfile.LowestSpeed, 179);
    EXPECT_EQ(LoggedLines(), FoundLines(LongName(63)));
}

// --- without an INI path ---

TEST_F(CurrentPlaneTest, WithoutAnIniPathEveryKeyIsItsDefault) {
    dir.WriteIni("[Cessna 172]\r\nLowestSpeed=100\r\nLowestFlapSpeed=50\r\n");
    // Emptied after the file was written, so a complete section exists on disk and a value of 179
    // would show that it was read anyway. BuildPluginPaths leaves the path empty like this when
    // the directory does not fit.
    SetIniPath("");
    GetCurrentPlane();
    EXPECT_EQ(g_AircraftProfile.LowestSpeed, -1);
    EXPECT_EQ(g_AircraftProfile.HighestSpeed, 899);
    EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{NotFoundText(kName), 3}}));
}

} // namespace
