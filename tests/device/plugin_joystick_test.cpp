// The plug-in's joystick object as the host sees it: created by DLLInit,
// reset and deleted by DLLKill, and every DirectInput object the loaded
// library obtained released again, whatever failed on the way.
#include "sim/dinput/simdi.h"
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "tests/common/case_name.h"
#include "tests/common/work_dir.h"
#include "tests/device/failure_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

using simdi::Method;
using standin::PluginSession;
using standin::StandInHost;
using ::testing::Contains;
using ::testing::IsEmpty;
using testing_support::LogLines;
using testing_support::WorkDir;

namespace {

using testing_support::operator<<;

class PluginJoystick : public ::testing::Test {
protected:
    WorkDir dir;
    StandInHost host;

    void SetUp() override { simdi::Reset(); }
    void TearDown() override { simdi::Reset(); }

    std::vector<std::string> Log() const { return LogLines(dir.ReadLog()); }
};

TEST_F(PluginJoystick, InitRegistersIdleOnlyWithTheJoystickObject) {
    simdi::AddJoystick();
    PluginSession plugin{host};
    ASSERT_TRUE(plugin.loaded()) << plugin.error();
    ASSERT_EQ(plugin.Start(), 1);
    EXPECT_NE(plugin.callbacks.pfnIdle, nullptr);
    // The constructor opens nothing.
    EXPECT_THAT(simdi::Calls(), IsEmpty());
    plugin.Kill();
    // Never connected: the reset is refused and nothing is released.
    EXPECT_THAT(simdi::Calls(), IsEmpty());
    EXPECT_EQ(Log().back(), "===== DLLKill( ) ======");
}

TEST_F(PluginJoystick, KillReleasesEffectsThenResetsUnacquiresAndReleases) {
    simdi::AddJoystick();
    PluginSession plugin{host};
    ASSERT_TRUE(plugin.loaded()) << plugin.error();
    ASSERT_EQ(plugin.Start(), 1);
    plugin.Frame();
    ASSERT_GT(simdi::CountCalls(Method::CreateEffect), 0u) << "the start-up ran";
    simdi::ClearCalls();
    plugin.Kill();

    // The tail of the shutdown: the device reset, then the device and
    // DirectInput, with every effect released before.
    const std::vector<Method> sequence = simdi::Sequence();
    ASSERT_GE(sequence.size(), 4u);
    const std::vector<Method> tail(sequence.end() - 4, sequence.end());
    EXPECT_THAT(tail, ::testing::ElementsAre(Method::SendForceFeedbackCommand, Method::Unacquire,
                                             Method::DeviceRelease, Method::DirectInputRelease));
    const std::vector<simdi::Call> commands = simdi::CallsOf(Method::SendForceFeedbackCommand);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().flags, static_cast<DWORD>(DISFFC_RESET));
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), IsEmpty());
}

struct PluginSweepCase {
    const char* name;
    const char* failure; // the row of kFailureLines whose line the failure writes
};

class PluginFailureSweep : public PluginJoystick,
                           public ::testing::WithParamInterface<PluginSweepCase> {};

// What the plug-in reaches on its own: the start-up of the first frame, a
// few frames of flight, the end of the situation and the kill.
TEST_P(PluginFailureSweep, IsLoggedAndLeavesNothingBehind) {
    simdi::AddJoystick();
    const device_testing::FailureLine& failure =
        device_testing::FailureLineNamed(GetParam().failure);
    simdi::FailAlways(failure.method, DIERR_INPUTLOST);
    {
        PluginSession plugin{host};
        ASSERT_TRUE(plugin.loaded()) << plugin.error();
        ASSERT_EQ(plugin.Start(), 1);
        plugin.Frames(3);
        plugin.EndSituation();
        plugin.Kill();
    }
    EXPECT_THAT(Log(), Contains(failure.line));
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Methods, PluginFailureSweep,
    ::testing::Values(PluginSweepCase{"DirectInput8Create", "DirectInput8Create"},
                      PluginSweepCase{"EnumDevices", "EnumDevices"},
                      PluginSweepCase{"CreateDevice", "CreateDevice"},
                      PluginSweepCase{"SetDataFormat", "SetDataFormat"},
                      PluginSweepCase{"SetCooperativeLevel", "SetCooperativeLevel"},
                      // Failing always, the first SetProperty is the connection's.
                      PluginSweepCase{"SetProperty", "SetPropertyAutoCenter"},
                      PluginSweepCase{"EnumObjects", "EnumObjects"},
                      PluginSweepCase{"Acquire", "Acquire"},
                      PluginSweepCase{"CreateEffect", "CreateEffect"},
                      PluginSweepCase{"SetParameters", "SetParameters"},
                      PluginSweepCase{"Start", "Start"},
                      // No pause happens in this flight: the first command is DLLKill's reset.
                      PluginSweepCase{"SendForceFeedbackCommand", "CommandReset"},
                      PluginSweepCase{"Unacquire", "Unacquire"}),
    testing_support::CaseName());

} // namespace
