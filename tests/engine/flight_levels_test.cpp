// The levels the mapping recomputes every frame: the taxi rumble from
// airspeed, surface and chance; springs and dampers from airspeed; the roll
// and pitch pushes from the rates; and what reaches the device of them.
#include "tests/common/case_name.h"
#include "tests/engine/flight_fixture.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace engine_test {
namespace {

using testing_support::operator<<;

using Sent = std::optional<LONG>;

struct TaxiCase {
    const char* name;
    int surface;
    float airSpeed;
    // What each of the first six frames sends, the start-up's frame first.
    // The random factors of these frames are 41, 18467, 6334, 26500, 19169
    // and 15724: the sequence after srand(1).
    std::vector<Sent> sent;
};

class TaxiRumble : public Flight, public ::testing::WithParamInterface<TaxiCase> {};

TEST_P(TaxiRumble, FollowsAirspeedSurfaceAndTheSeededSequence) {
    const TaxiCase& c = GetParam();
    host.state.groundType = c.surface;
    host.state.airSpeed = c.airSpeed;
    StartUp();
    std::vector<Sent> sent{MagnitudeSent(Effect::Taxi)};
    for (std::size_t frame = 1; frame < c.sent.size(); ++frame) {
        Frame();
        sent.push_back(MagnitudeSent(Effect::Taxi));
    }
    EXPECT_EQ(sent, c.sent);
}

const std::vector<Sent> kSmooth = {400, 740, 520, 900, 760, std::nullopt};
const std::vector<Sent> kRough = {400, 1080, 640, 1400, 1120, 960};
const std::vector<Sent> kStill = {0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Surfaces, TaxiRumble,
    ::testing::Values(
        TaxiCase{"Surface0", 0, 50.0f, kSmooth}, TaxiCase{"Surface1", 1, 50.0f, kSmooth},
        TaxiCase{"Surface2", 2, 50.0f, kSmooth}, TaxiCase{"Surface3", 3, 50.0f, kRough},
        TaxiCase{"SurfaceMinus1", -1, 50.0f, kRough},
        // 4.0 and below: 0 on every frame.
        TaxiCase{"AirspeedFour", 0, 4.0f, kStill}, TaxiCase{"Standing", 3, 0.0f, kStill},
        // At 15 the second frame's 500 is exactly 100 away from 400 and is kept.
        TaxiCase{"ChangeOfExactly100IsKept",
                 0,
                 15.0f,
                 {400, std::nullopt, std::nullopt, 540, std::nullopt, std::nullopt}},
        // Just above 4: 400 to 440, never 100 away from 400.
        TaxiCase{"JustAboveFour",
                 3,
                 4.5f,
                 {400, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}),
    testing_support::CaseName());

TEST_F(Flight, TaxiRumbleAsksTheGroundUnderTheAircraftOncePerFrame) {
    StartUp();
    const int positions = host.slotCalls[host_slot::kGetObjectPosition];
    const int grounds = host.slotCalls[host_slot::kGetGroundType];
    Frames(3);
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectPosition], positions + 3);
    EXPECT_EQ(host.slotCalls[host_slot::kGetGroundType], grounds + 3);
    // In the air the rumble and its questions stop.
    TakeOff();
    Frames(2);
    EXPECT_EQ(host.slotCalls[host_slot::kGetGroundType], grounds + 3);
}

struct AirspeedStep {
    float airSpeed;
    Sent sent; // to all four, or to none
};

struct AirspeedCase {
    const char* name;
    std::vector<AirspeedStep> steps;
};

class SpringsAndDampers : public Flight, public ::testing::WithParamInterface<AirspeedCase> {};

// SpringScale is 10 here, so the level is ten times the airspeed; a change
// reaches the device only when it exceeds 100, compared with the X effect.
TEST_P(SpringsAndDampers, StiffenWithAirspeedBeyondAThresholdOf100) {
    StartUp();
    for (const AirspeedStep& step : GetParam().steps) {
        SCOPED_TRACE(step.airSpeed);
        host.state.airSpeed = step.airSpeed;
        Frame();
        for (Effect effect : {Effect::XDamper, Effect::YDamper, Effect::XSpring, Effect::YSpring}) {
            EXPECT_EQ(MagnitudeSent(effect), step.sent) << effect;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SpringsAndDampers,
    ::testing::Values(
        AirspeedCase{"Exactly100IsKept", {{10.0f, std::nullopt}}},
        AirspeedCase{"101IsSent", {{10.1f, 101}}},
        AirspeedCase{"AgainstTheLastSent", {{10.1f, 101}, {20.1f, std::nullopt}, {20.2f, 202}}},
        AirspeedCase{"Slowing", {{50.0f, 500}, {40.0f, std::nullopt}, {39.85f, 398}}}),
    testing_support::CaseName());

TEST_F(Flight, AnInfiniteSpringScaleGivesZeroLevels) {
    // HighestSpeed 0 makes SpringScale infinite: the levels become 0.
    host.state.airSpeed = 60.0f;
    StartUp("[Cessna 172]\r\nLowestSpeed=120\r\nLowestFlapSpeed=100\r\nHighestSpeed=0\r\n");
    Frames(2);
    EXPECT_TRUE(MagnitudesSent(Effect::XDamper).empty());
    EXPECT_EQ(Level(Effect::XSpring).magnitude, 0);
}

struct PushCase {
    const char* name;
    double pitch; // orientation element 0 reached in one frame of 0.5
    double roll;  // element 2
    Sent pitchSent;
    Sent rollSent;
};

class Pushes : public Flight, public ::testing::WithParamInterface<PushCase> {};

// RollScale 8100 and PitchScale 9900: a rate of 0.0246 gives 199.26 and
// 243.54; the roll push acts against the roll.
TEST_P(Pushes, FollowTheRatesRollAgainstPitchWith) {
    StartUp();
    host.state.orientation[0] = GetParam().pitch;
    host.state.orientation[2] = GetParam().roll;
    Frame(0.5f);
    EXPECT_EQ(MagnitudeSent(Effect::PitchAccel), GetParam().pitchSent);
    EXPECT_EQ(MagnitudeSent(Effect::RollAccel), GetParam().rollSent);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Pushes,
    ::testing::Values(PushCase{"Positive", 0.0123, 0.0123, 243, -199},
                      PushCase{"Negative", -0.0123, -0.0123, -243, 199},
                      // 9900 x 0.0102 = 100.98 and 8100 x 0.0102 = 82.62
                      PushCase{"Small", 0.0051, 0.0051, 100, -82},
                      // 9900 x 0.0051 = 50.49, 8100 x 0.0062 = 50.22:
                      // exactly 50 away from 0, kept.
                      PushCase{"Exactly50IsKept", 0.00255, 0.0031, std::nullopt, std::nullopt},
                      // 9900 x 0.00516 = 51.08, 8100 x 0.0063 = 51.03
                      PushCase{"51IsSent", 0.00258, 0.00315, 51, -51},
                      // Within 50 of the current 0: nothing is sent.
                      PushCase{"BelowThreshold", 0.0025, 0.003, std::nullopt, std::nullopt}),
    testing_support::CaseName());

TEST_F(Flight, AFrameTimeOfZeroGivesZeroPushes) {
    StartUp();
    host.state.orientation[0] = 0.0123;
    host.state.orientation[2] = 0.0123;
    Frame(0.5f);
    ASSERT_EQ(MagnitudeSent(Effect::PitchAccel), 243);
    // A change over no time is infinite, no change over no time not a
    // number: both give 0.
    host.state.orientation[0] = 0.05;
    Frame(0.0f);
    EXPECT_EQ(MagnitudeSent(Effect::PitchAccel), 0);
    EXPECT_EQ(MagnitudeSent(Effect::RollAccel), 0);
    Frame(0.0f);
    EXPECT_TRUE(MagnitudesSent(Effect::PitchAccel).empty());
    EXPECT_EQ(Level(Effect::PitchAccel).magnitude, 0);
    EXPECT_EQ(Level(Effect::RollAccel).magnitude, 0);
}

} // namespace
} // namespace engine_test
