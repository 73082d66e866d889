// The integer conversions and the actuator test of the frame update, and the
// random sequence the taxi rumble draws from: the same in both builds.
#include "engine/actuator_state.h"
#include "engine/flight_arithmetic.h"
#include "engine/flight_mapping.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using testing_support::operator<<;

struct TruncateCase {
    const char* name;
    double value;
    LONG expected;
};

class Truncate : public ::testing::TestWithParam<TruncateCase> {};

// Fractions are dropped rather than rounded, on both sides of zero: 2.999 gives 2, -2.999 gives -2
// and -0.5 gives 0.
TEST_P(Truncate, TowardZeroWithNonFiniteToZeroAndSaturation) {
    EXPECT_EQ(TruncateToLong(GetParam().value), GetParam().expected);
}

const double kInfinity = std::numeric_limits<double>::infinity();
const LONG kMax = std::numeric_limits<LONG>::max();
const LONG kMin = std::numeric_limits<LONG>::min();

// Infinity and out-of-range finite values must part ways: 1e300 stops at kMax, yet positive
// infinity gives 0. A conversion that compared with the range before testing for finiteness would
// send infinity to kMax and fail here. The two exact ends, 2147483647 and -2147483648, must pass
// unchanged, while 2147483648.5, which a double holds exactly, is already past the upper one.
INSTANTIATE_TEST_SUITE_P(
    Values, Truncate,
    ::testing::Values(
        TruncateCase{"PositiveFraction", 2.999, 2}, TruncateCase{"NegativeFraction", -2.999, -2},
        TruncateCase{"JustBelowOne", 0.9999999, 0}, TruncateCase{"MinusZeroPointFive", -0.5, 0},
        TruncateCase{"TouchdownOfMinusFive", -5.0 * -600.0, 3000},
        TruncateCase{"LargestInRange", 2147483647.0, kMax},
        TruncateCase{"SmallestInRange", -2147483648.0, kMin},
        TruncateCase{"JustAboveRange", 2147483648.5, kMax},
        TruncateCase{"FarAboveRange", 1e300, kMax}, TruncateCase{"FarBelowRange", -1e300, kMin},
        TruncateCase{"PositiveInfinity", kInfinity, 0},
        TruncateCase{"NegativeInfinity", -kInfinity, 0},
        TruncateCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0}),
    testing_support::CaseName());

TEST(Saturate, IntegerResultsOutsideTheRangeStopAtItsEnds) {
    EXPECT_EQ(SaturateToLong(400), 400);
    // Widened to 64 bits before the addition; kMax + 1 in LONG arithmetic would overflow, which is
    // undefined for signed types.
    EXPECT_EQ(SaturateToLong(std::int64_t{kMax} + 1), kMax);
    EXPECT_EQ(SaturateToLong(std::int64_t{kMin} - 1), kMin);
    // The widest possible gap, 2147483647 - (-2147483648), needs a 64-bit result because it is
    // about twice what a LONG can hold.
    EXPECT_EQ(Distance(kMax, kMin), std::int64_t{4294967295});
}

TEST(RandomScale, IsTheFloatNearestToMinusOneOver32767) {
    EXPECT_FLOAT_EQ(kRandomScale, -3.0518509e-05f);
    // EXPECT_FLOAT_EQ accepts a few neighbouring floats, so it can't prove the nearest one was
    // chosen. The exact quotient is therefore taken in double, and the constant's error must not
    // exceed that of the adjacent float on either side.
    const double exact = -1.0 / 32767.0;
    const float below = std::nextafter(kRandomScale, -1.0f);
    const float above = std::nextafter(kRandomScale, 0.0f);
    EXPECT_LE(std::abs(kRandomScale - exact), std::abs(below - exact));
    EXPECT_LE(std::abs(kRandomScale - exact), std::abs(above - exact));
}

struct ActuatorCase {
    const char* name;
    DWORD state;
    bool on;
};

class Actuators : public ::testing::TestWithParam<ActuatorCase> {};

TEST_P(Actuators, OnOnlyWhenTheDeviceSaysSoAndNothingBlocksThem) {
    EXPECT_EQ(ActuatorsCanPlay(GetParam().state), GetParam().on);
}

// DIGFFS_ACTUATORSON is necessary but not sufficient: each blocking flag is paired with it to show
// that the flag alone turns the result to false. Paused, stopped and empty describe playback, not
// the actuators, so they don't block. With both actuator flags set, off wins.
INSTANTIATE_TEST_SUITE_P(
    States, Actuators,
    ::testing::Values(
        ActuatorCase{"ActuatorsOn", DIGFFS_ACTUATORSON, true},
        ActuatorCase{"OnWithEverySwitchOn",
                     DIGFFS_ACTUATORSON | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON |
                         DIGFFS_USERFFSWITCHON,
                     true},
        ActuatorCase{"OnWhilePausedStoppedAndEmpty",
                     DIGFFS_ACTUATORSON | DIGFFS_PAUSED | DIGFFS_STOPPED | DIGFFS_EMPTY, true},
        ActuatorCase{"Nothing", 0, false}, ActuatorCase{"OnlyPowerOn", DIGFFS_POWERON, false},
        ActuatorCase{"ActuatorsOff", DIGFFS_ACTUATORSOFF, false},
        ActuatorCase{"BothActuatorFlags", DIGFFS_ACTUATORSON | DIGFFS_ACTUATORSOFF, false},
        ActuatorCase{"PowerOff", DIGFFS_ACTUATORSON | DIGFFS_POWEROFF, false},
        ActuatorCase{"SafetySwitchOff", DIGFFS_ACTUATORSON | DIGFFS_SAFETYSWITCHOFF, false},
        ActuatorCase{"UserSwitchOff", DIGFFS_ACTUATORSON | DIGFFS_USERFFSWITCHOFF, false},
        ActuatorCase{"DeviceLost", DIGFFS_ACTUATORSON | DIGFFS_DEVICELOST, false}),
    testing_support::CaseName());

// The Windows C runtime's sequence after srand(1); the native build's
// stand-in must give the very same numbers, so that a flight gives the same
// taxi rumble in both builds.
TEST(CrtRandom, BothBuildsGiveTheWindowsSequenceAfterSeedOne) {
    // Seeding first makes the expected numbers independent of draws made by tests that ran earlier
    // in the same process.
    srand(1);
    std::vector<int> drawn;
    for (int i = 0; i < 10; ++i) {
        drawn.push_back(rand());
    }
    EXPECT_EQ(drawn,
              (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
    // The range is 0 to 32767 and the same seed restarts the sequence.
    int lowest = 32767;
    int highest = 0;
    // Continues the seeded sequence, so the outcome is the same on every run. With 32768 possible
    // values, 200000 draws average about six per value, enough for both ends to turn up.
    for (int i = 0; i < 200000; ++i) {
        const int value = rand();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
    // Reseeding after all those draws must bring back 41, the first number of the list above.
    srand(1);
    EXPECT_EQ(rand(), 41);
}

} // namespace
