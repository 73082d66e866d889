// The stall speed moving with the flaps, straight on the mapping: the profile
// and the flags are set in place, the effects exist but were never created on
// a device, so every effect operation is refused and only the arithmetic
// shows.
#include "engine/effect_set.h"
#include "engine/flight_mapping.h"
#include "host/flight_records.h"
#include "support/config.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

using testing_support::operator<<;

struct StallCase {
    const char* name;
    std::int32_t lowestSpeed;
    std::int32_t lowestFlapSpeed;
    std::int32_t positions;
    std::int32_t previousFlaps;
    std::int32_t flaps;
    std::int32_t stallSpeed;
};

class StallSpeedFromFlaps : public ::testing::TestWithParam<StallCase> {
protected:
    void SetUp() override {
        for (const EffectRosterEntry& entry : kEffectRoster) {
            EffectObject(entry.id) =
                new CJoyEffect(nullptr, entry.kind, entry.axes, entry.direction);
        }
        g_CurFlags = FlightFlags{0, 0, 1, 0};
        g_PrevFlags = g_CurFlags;
        g_CurSample = FlightSample{};
        g_PrevSample = FlightSample{};
    }
    void TearDown() override { ReleaseAllEffects(); }
};

TEST_P(StallSpeedFromFlaps, LiesOnTheLineFromLowestSpeedToLowestFlapSpeed) {
    const StallCase& c = GetParam();
    g_AircraftProfile = AircraftProfile{};
    g_AircraftProfile.LowestSpeed = c.lowestSpeed;
    g_AircraftProfile.LowestFlapSpeed = c.lowestFlapSpeed;
    g_AircraftProfile.FlapsPositionNbr = c.positions;
    g_AircraftProfile.StallSpeed = c.lowestSpeed;
    g_PrevFlags.nFlapsPosition = c.previousFlaps;
    g_CurFlags.nFlapsPosition = c.flaps;
    ApplyFlightChanges();
    EXPECT_EQ(g_AircraftProfile.StallSpeed, c.stallSpeed);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Profiles, StallSpeedFromFlaps,
    ::testing::Values(
        StallCase{"Unchanged", 216, 180, 4, 0, 0, 216}, StallCase{"One", 216, 180, 4, 0, 1, 207},
        StallCase{"Two", 216, 180, 4, 0, 2, 198}, StallCase{"Three", 216, 180, 4, 0, 3, 189},
        StallCase{"Full", 216, 180, 4, 0, 4, 180}, StallCase{"BackToNone", 216, 180, 4, 4, 0, 216},
        // Thirds of 36 in double precision come out whole.
        StallCase{"ThirdOf36", 216, 180, 3, 0, 1, 204},
        StallCase{"TwoThirdsOf36", 216, 180, 3, 0, 2, 192},
        StallCase{"NoPositions", 216, 180, 0, 0, 2, 216},
        StallCase{"NoPositionsFlapsBack", 216, 180, 0, 2, 0, 216},
        StallCase{"BeyondFull", 216, 180, 4, 0, 5, 171},
        StallCase{"Negative", 216, 180, 4, 0, -1, 225},
        // Without a flap speed (-1) the line runs to -1.
        StallCase{"NoFlapSpeed", 215, -1, 4, 0, 2, 107},
        // Absurd profiles wrap as 32-bit integers, without faults.
        StallCase{"WrappingSpan", kMax, -1, 1, 0, 1, -1},
        // The count is the unsigned value read: 4294967293 positions, not -3.
        StallCase{"CountBeyondTheSignedRange", 179, 143, -3, 0, 1, 179}),
    testing_support::CaseName());

} // namespace
