// The flight events the mapping acts on: take-off and touchdown, the landing
// gear moving and locking, the flaps moving the stall speed, and the buffet
// around it.
#include "tests/common/case_name.h"
#include "tests/engine/flight_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using simdi::Method;

namespace engine_test {
namespace {

using testing_support::operator<<;

const char kTakeOffLine[] = "ApplyFlightChanges( ) ==> g_pTaxiEff->Stop( ), g_pBuffEff->Start(1)";
const char kTouchDownLine[] =
    "ApplyFlightChanges( ) ==> g_pTaxiEff->Start( ), g_pTouchDownEff->Start(1) , "
    "g_pBuffEff->Stop( )";
const char kGearLockLine[] =
    "ApplyFlightChanges( ) ==> g_pGearMoveEff->Stop(), g_pGearLockEff->Start(2)";
const char kGearMoveLine[] = "ApplyFlightChanges( ) ==> g_pGearMoveEff->Start()";

class Events : public Flight {
protected:
    void SetUp() override {
        Flight::SetUp();
        // Far from the stall speed, so that the buffet stays silent unless
        // a test flies near it.
        host.state.airSpeed = 100.0f;
        StartUp();
    }
};

TEST_F(Events, TakeOffStopsTheTaxiRumbleAndStartsTheBuffetOnce) {
    const std::size_t before = LogSize();
    TakeOff();
    EXPECT_EQ(Stopped(), std::vector<Effect>{Effect::Taxi});
    EXPECT_EQ(Started(), std::vector<Effect>{Effect::Buff});
    EXPECT_EQ(CallsOn(Effect::Buff, Method::Start).at(0).iterations, 1u);
    EXPECT_EQ(LogFrom(before), std::vector<std::string>{kTakeOffLine});
    // In the air the rumble is no longer recomputed.
    Frames(3);
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(MagnitudesSent(Effect::Taxi).empty());
    EXPECT_EQ(LogFrom(before).size(), 1u);
}

// The start-up leaves both flag records on the ground, so an aircraft
// already in the air at the first frame takes off in that frame, and the
// buffet it starts already gets its level.
TEST_F(Flight, AnAircraftInTheAirAtTheStartUpTakesOffInTheFirstFrame) {
    host.state.onGround = 0;
    host.state.airSpeed = static_cast<float>(kLowestSpeed);
    StartUp();
    const std::vector<Effect> started = Started();
    EXPECT_EQ(started.size(), 10u);
    EXPECT_EQ(started.back(), Effect::Buff);
    EXPECT_EQ(Stopped(), std::vector<Effect>{Effect::Taxi});
    EXPECT_EQ(MagnitudeSent(Effect::Buff), 5000);
    EXPECT_EQ(Log().back(), kTakeOffLine);
}

struct TouchdownCase {
    const char* name;
    float lastVerticalSpeed;
    LONG magnitude;
};

class Touchdown : public Events, public ::testing::WithParamInterface<TouchdownCase> {};

// The jolt comes from the sink rate of the frame before the wheels touched.
TEST_P(Touchdown, JoltsWithTheLastVerticalSpeedInTheAir) {
    TakeOff();
    host.state.verticalSpeed = GetParam().lastVerticalSpeed;
    Frame();
    host.state.verticalSpeed = -40.0f; // this frame's own value is not used
    const std::size_t before = LogSize();
    TouchDown();

    EXPECT_EQ(MagnitudesSent(Effect::TouchDown), std::vector<LONG>{GetParam().magnitude});
    EXPECT_EQ(Level(Effect::TouchDown).magnitude, GetParam().magnitude);
    EXPECT_EQ(Stopped(), std::vector<Effect>{Effect::Buff});
    EXPECT_EQ(Started(), (std::vector<Effect>{Effect::TouchDown, Effect::Taxi}));
    for (const simdi::Call& start : simdi::CallsOf(Method::Start)) {
        EXPECT_EQ(start.iterations, 1u);
    }
    EXPECT_EQ(LogFrom(before), std::vector<std::string>{kTouchDownLine});
    // Acted on once: the next frame on the ground starts nothing.
    Frame();
    EXPECT_TRUE(Started().empty());
}

INSTANTIATE_TEST_SUITE_P(Sink, Touchdown,
                         ::testing::Values(TouchdownCase{"MinusFive", -5.0f, 3000},
                                           TouchdownCase{"Level", 0.0f, 0},
                                           TouchdownCase{"Climbing", 2.5f, -1500},
                                           TouchdownCase{"Fraction", -0.0999f, 59}),
                         testing_support::CaseName());

TEST_F(Events, GearLeavingAnEndPositionShakesAndReachingOneKnocks) {
    const std::size_t before = LogSize();
    host.state.gearDown = 0; // up 0, down 0: moving
    Frame();
    EXPECT_EQ(Started(), std::vector<Effect>{Effect::GearMove});
    EXPECT_EQ(CallsOn(Effect::GearMove, Method::Start).at(0).iterations, 1u);
    Frame(); // still moving: nothing new
    EXPECT_TRUE(Started().empty());

    host.state.gearUp = 1;
    Frame();
    EXPECT_EQ(Stopped(), std::vector<Effect>{Effect::GearMove});
    EXPECT_EQ(Started(), std::vector<Effect>{Effect::GearLock});
    EXPECT_EQ(CallsOn(Effect::GearLock, Method::Start).at(0).iterations, 2u);
    EXPECT_EQ(LogFrom(before), (std::vector<std::string>{kGearMoveLine, kGearLockLine}));
}

TEST_F(Events, BothGearFlagsAtOnceLockIfEitherIsNew) {
    host.state.gearUp = 1; // down was already 1: up is new
    Frame();
    EXPECT_EQ(Started(), std::vector<Effect>{Effect::GearLock});
    // The movement never played, so its stop does not reach the device.
    EXPECT_TRUE(Stopped().empty());
    Frame();
    EXPECT_TRUE(Started().empty());
}

struct StallCase {
    const char* name;
    int flaps;
    int stallSpeed; // 215 - trunc(flaps / 4 x 36)
};

class StallSpeed : public Events, public ::testing::WithParamInterface<StallCase> {};

// Seen through the buffet, which peaks at the stall speed and is 1000 four
// units away from it.
TEST_P(StallSpeed, MovesWithTheFlapsAndTheBuffetFollowsIt) {
    host.state.flapsPosition = GetParam().flaps;
    host.state.airSpeed = static_cast<float>(GetParam().stallSpeed);
    TakeOff();
    EXPECT_EQ(MagnitudeSent(Effect::Buff), 5000);
    host.state.airSpeed = static_cast<float>(GetParam().stallSpeed + 4);
    Frame();
    EXPECT_EQ(MagnitudeSent(Effect::Buff), 1000);
}

INSTANTIATE_TEST_SUITE_P(Flaps, StallSpeed,
                         ::testing::Values(StallCase{"Up", 0, 215}, StallCase{"One", 1, 206},
                                           StallCase{"Two", 2, 197}, StallCase{"Three", 3, 188},
                                           StallCase{"Full", 4, 179}),
                         testing_support::CaseName());

// The count of flaps positions is read unsigned, like every value: a count
// beyond the signed range moves the stall speed by almost nothing, not by a
// negative share.
TEST_F(Flight, AFlapsCountBeyondTheSignedRangeIsTakenUnsigned) {
    host.state.airSpeed = 181.5f;
    StartUp("[Haptiwing options]\r\n[Cessna 172]\r\nLowestSpeed=100\r\nLowestFlapSpeed=80\r\n"
            "FlapsPositionNbr=4294967293\r\n");
    host.state.onGround = 0;
    host.state.flapsPosition = 1;
    Frames(2);
    // Stall speed 179, 2 units away.
    EXPECT_EQ(MagnitudeSent(Effect::Buff), 1666);
}

struct BuffetCase {
    const char* name;
    float fromStall;
    LONG magnitude;
};

class Buffet : public Events, public ::testing::WithParamInterface<BuffetCase> {};

TEST_P(Buffet, GrowsNearTheStallSpeedOnEitherSide) {
    TakeOff();
    host.state.airSpeed = static_cast<float>(kLowestSpeed) + GetParam().fromStall;
    Frame();
    EXPECT_EQ(MagnitudeSent(Effect::Buff), GetParam().magnitude);
    // Sent again on every frame within range.
    Frame();
    EXPECT_EQ(MagnitudeSent(Effect::Buff), GetParam().magnitude);
}

INSTANTIATE_TEST_SUITE_P(Distance, Buffet,
                         ::testing::Values(BuffetCase{"AtStall", 0.0f, 5000},
                                           BuffetCase{"FourBelow", -4.0f, 1000},
                                           BuffetCase{"FourAbove", 4.0f, 1000},
                                           BuffetCase{"JustUnderOneAbove", 0.9f, 5000},
                                           BuffetCase{"NineteenAbove", 19.0f, 250},
                                           BuffetCase{"NineteenBelow", -19.5f, 250}),
                         testing_support::CaseName());

TEST_F(Events, BuffetFallsToZeroOnceWhenTwentyAway) {
    host.state.airSpeed = static_cast<float>(kLowestSpeed);
    TakeOff();
    ASSERT_EQ(MagnitudeSent(Effect::Buff), 5000);
    host.state.airSpeed = static_cast<float>(kLowestSpeed + 20);
    Frame();
    EXPECT_EQ(MagnitudeSent(Effect::Buff), 0);
    Frames(3);
    EXPECT_TRUE(MagnitudesSent(Effect::Buff).empty());
    EXPECT_EQ(Level(Effect::Buff).magnitude, 0);
}

struct SilentBuffetCase {
    const char* name;
    std::string ini;
};

class SilentBuffet : public Flight, public ::testing::WithParamInterface<SilentBuffetCase> {};

TEST_P(SilentBuffet, NeverChangesTheBuffet) {
    host.state.airSpeed = static_cast<float>(kLowestSpeed);
    StartUp(GetParam().ini);
    TakeOff();
    EXPECT_EQ(Started(), std::vector<Effect>{Effect::Buff});
    Frames(3);
    EXPECT_TRUE(MagnitudesSent(Effect::Buff).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SilentBuffet,
    ::testing::Values(SilentBuffetCase{"OptionTwo", IniText(0, 2)},
                      SilentBuffetCase{"OptionZero", IniText(0, 0)},
                      SilentBuffetCase{"NoLowestFlapSpeed",
                                       "[Cessna 172]\r\nLowestSpeed=120\r\nHighestSpeed=445\r\n"
                                       "FlapsPositionNbr=4\r\n"}),
    testing_support::CaseName());

} // namespace
} // namespace engine_test
