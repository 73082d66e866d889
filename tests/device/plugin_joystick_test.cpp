// The plug-in's joystick object as the host sees it: created by DLLInit,
// reset and deleted by DLLKill, and every DirectInput object the loaded
// library obtained released again, whatever failed on the way.
#include "plugin_session.h"
#include "simdi.h"
#include "stand_in_host.h"
#include "work_dir.h"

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
    Method method;
    const char* line;
};

std::ostream& operator<<(std::ostream& out, const PluginSweepCase& c) {
    return out << c.name;
}

class PluginFailureSweep : public PluginJoystick,
                           public ::testing::WithParamInterface<PluginSweepCase> {};

// What the plug-in reaches on its own: the start-up of the first frame, a
// few frames of flight, the end of the situation and the kill.
TEST_P(PluginFailureSweep, IsLoggedAndLeavesNothingBehind) {
    simdi::AddJoystick();
    simdi::FailAlways(GetParam().method, DIERR_INPUTLOST);
    {
        PluginSession plugin{host};
        ASSERT_TRUE(plugin.loaded()) << plugin.error();
        ASSERT_EQ(plugin.Start(), 1);
        plugin.Frames(3);
        plugin.EndSituation();
        plugin.Kill();
    }
    EXPECT_THAT(Log(), Contains(GetParam().line));
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Methods, PluginFailureSweep,
    ::testing::Values(
        PluginSweepCase{"DirectInput8Create", Method::DirectInput8Create,
                        "***** CForceJoy::InitDXInput(); FAILED"},
        PluginSweepCase{"EnumDevices", Method::EnumDevices,
                        "***** CForceJoy::ConnectJoy(), g_pDevice->EnumDevices() FAILED"},
        PluginSweepCase{"CreateDevice", Method::CreateDevice, "***** NO FF Device found !"},
        PluginSweepCase{"SetDataFormat", Method::SetDataFormat,
                        "***** CForceJoy::ConnectJoy(), g_pDevice->SetDataFormat() FAILED"},
        PluginSweepCase{"SetCooperativeLevel", Method::SetCooperativeLevel,
                        "***** CForceJoy::ConnectJoy(), g_pDevice->SetCooperativeLevel() FAILED"},
        PluginSweepCase{"SetProperty", Method::SetProperty,
                        "***** CForceJoy::ConnectJoy(), g_pDevice->SetProperty() FAILED"},
        PluginSweepCase{"EnumObjects", Method::EnumObjects,
                        "***** CForceJoy::ConnectJoy(), g_pDevice->EnumObjects() FAILED"},
        PluginSweepCase{"Acquire", Method::Acquire,
                        "***** CForceJoy::ConnectJoy(), g_pDevice->Acquire() FAILED"},
        PluginSweepCase{"CreateEffect", Method::CreateEffect,
                        "***** CJoyEffect::CreateEffect(); FAILED"},
        PluginSweepCase{"SetParameters", Method::SetParameters,
                        "***** CJoyEffect::ChangeMagnitude(); FAILED"},
        PluginSweepCase{"Start", Method::Start, "***** CJoyEffect::Start(); FAILED"},
        PluginSweepCase{"SendForceFeedbackCommand", Method::SendForceFeedbackCommand,
                        "***** CForceJoy::Reset( ); FAILED"},
        PluginSweepCase{"Unacquire", Method::Unacquire,
                        "***** CForceJoy::DisconnectJoy( ) FAILED"}),
    [](const ::testing::TestParamInfo<PluginSweepCase>& info) { return info.param.name; });

} // namespace
