// The first frame of a plug-in whose DirectInput has no force-feedback
// joystick. This program talks to no simulator: it runs against whatever
// dinput8 the plug-in loads, so under Wine it runs twice, with our simulated
// dinput8.dll (no joystick configured) and with Wine's own DirectInput, which
// finds no force-feedback device on a machine like this one.
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using standin::PluginSession;
using standin::StandInHost;
using testing_support::LogLines;
using testing_support::WorkDir;

namespace {

TEST(PlatformJoystick, NoForceFeedbackJoystickIsReportedOnScreenAndInTheLog) {
    WorkDir dir;
    StandInHost host;
    PluginSession plugin(host);
    ASSERT_TRUE(plugin.loaded()) << plugin.error();
    ASSERT_EQ(plugin.Start(), 1);

    plugin.Idle(0.02f);
    plugin.Idle(0.02f);

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Vyro_Haptiwing ==> No compatible Joystick found !");
    EXPECT_EQ(host.messages[0].seconds, 3);

    plugin.EndSituation();
    plugin.Kill();
    const std::vector<std::string> lines = LogLines(dir.ReadLog());
    ASSERT_GE(lines.size(), 14u);
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "***** NO FF Device found !",
                        "***** FullInitJoystick( ), g_pJoy->ConnectJoy( )  FAILED",
                        "===== DLLEndSituation( ) ======",
                        "===== DLLKill( ) ======",
                    }))
        << dir.ReadLog();
    EXPECT_TRUE(host.unexpectedSlots.empty());
}

} // namespace
