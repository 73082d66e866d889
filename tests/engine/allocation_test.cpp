// A start-up whose effect objects cannot all be allocated: the plug-in must
// never reach a half-built effect set. Every nothrow allocation of the
// start-up frame is made to fail in turn (the program's allocator serves the
// plug-in natively), and each load is then flown through the events that use
// every effect.
#include "sim/alloc/fail_alloc.h"
#include "tests/engine/flight_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

using simdi::Method;

namespace engine_test {
namespace {

const char kEffectsFailed[] = "***** FullInitJoystick( ), InitialiseAllEffects( )  FAILED";

class StartUpAllocation : public Flight {
protected:
    // Flies take-off, gear movement and lock and a touchdown at speed; counts
    // the calls on effects.
    std::size_t FlyEverything() {
        std::size_t effectCalls = 0;
        auto count = [&] {
            effectCalls += simdi::CountCalls(Method::SetParameters) +
                           simdi::CountCalls(Method::Start) + simdi::CountCalls(Method::Stop);
        };
        host.state.airSpeed = 215.0f;
        host.state.flapsPosition = 2;
        for (int step = 0; step < 6; ++step) {
            host.state.onGround = step == 1 || step == 2 || step == 3 ? 0 : 1;
            host.state.gearDown = step == 2 ? 0 : 1;
            host.state.orientation[0] = 0.1 * step;
            Frame();
            count();
        }
        return effectCalls;
    }
};

TEST_F(StartUpAllocation, AnyFailedAllocationLeavesNoHalfBuiltSet) {
    std::size_t effectFailures = 0;
    for (std::size_t nth = 0;; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        plugin.reset();
        ASSERT_EQ(simdi::LiveObjects(), 0u);
        simdi::Reset();
        simdi::AddJoystick();
        // Polling turns the actuators on even after a failed start-up.
        Load(IniText(1));
        host.state = standin::FlightState{};
        const std::size_t before = simalloc::NothrowAllocations();
        simalloc::FailNthNothrowAllocation(nth);
        Frame();
        simalloc::StopFailingAllocations();
        const bool allocationFailed = simalloc::NothrowAllocations() - before > nth;
        const std::size_t createdEffects = simdi::CountCalls(Method::CreateEffect);

        const std::vector<std::string> log = Log();
        const bool setFailed = std::find(log.begin(), log.end(), kEffectsFailed) != log.end();
        if (setFailed) {
            ++effectFailures;
            EXPECT_EQ(createdEffects, 0u);
            // The actuators count as on and the profile gets loaded, yet no
            // effect is ever touched.
            EXPECT_EQ(FlyEverything(), 0u);
        } else {
            FlyEverything();
        }
        plugin->Kill();
        EXPECT_EQ(simdi::LiveObjects(), 0u);
        EXPECT_TRUE(simdi::Violations().empty());
        if (!allocationFailed) {
            // Past the last allocation of the start-up: it succeeded.
            EXPECT_EQ(createdEffects, 13u);
            break;
        }
    }
    // One failure for each of the thirteen effect objects.
    EXPECT_EQ(effectFailures, 13u);
}

} // namespace
} // namespace engine_test
