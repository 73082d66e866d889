// DLLInit when the joystick object cannot be allocated: the plug-in's
// nothrow allocations go through the program's replacement (natively only).
#include "sim/alloc/fail_alloc.h"
#include "sim/dinput/simdi.h"
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

using standin::PluginSession;
using standin::StandInHost;
using testing_support::LogLines;
using testing_support::WorkDir;

namespace {

TEST(PluginAllocation, InitReturnsZeroWithoutJoystickObjectAndKillOnlyLogs) {
    simdi::Reset();
    simdi::AddJoystick();
    WorkDir dir;
    StandInHost host;
    {
        PluginSession plugin{host};
        ASSERT_TRUE(plugin.loaded()) << plugin.error();
        ASSERT_EQ(plugin.InitPrivate(), PluginSession::kDefaultReference);
        // The log object is the first allocation, the joystick the second.
        simdi::ClearCalls();
        // The number counts from zero, so 0 would refuse the log object, while 1 lets the log
        // through and refuses the joystick.
        simalloc::FailNthNothrowAllocation(1);
        EXPECT_EQ(plugin.Init(), 0);
        simalloc::StopFailingAllocations();
        // The idle callback depends on the joystick object and stays null. Another callback is
        // set, so the null does not merely mean an untouched table.
        EXPECT_EQ(plugin.callbacks.pfnIdle, nullptr);
        EXPECT_NE(plugin.callbacks.pfnControlCanBeUsed, nullptr);
        const std::size_t linesAfterInit = LogLines(dir.ReadLog()).size();
        ASSERT_GT(linesAfterInit, 3u) << "the log was open";

        // After a start that got no joystick object, the kill adds exactly one line to the log.
        plugin.Kill();
        const std::vector<std::string> lines = LogLines(dir.ReadLog());
        ASSERT_EQ(lines.size(), linesAfterInit + 1);
        EXPECT_EQ(lines.back(), "===== DLLKill( ) ======");
    }
    // Checked after the block, so that calls made while the session object is destroyed would
    // count as well.
    EXPECT_TRUE(simdi::Calls().empty()) << "no effect or device touched";
    simdi::Reset();
}

TEST(PluginAllocation, ReplacementCountsThePluginsAllocations) {
    WorkDir dir;
    StandInHost host;
    PluginSession plugin{host};
    ASSERT_TRUE(plugin.loaded()) << plugin.error();
    // Allocations may have been counted before this point, so the test measures the growth from
    // here and not the total.
    const std::size_t before = simalloc::NothrowAllocations();
    ASSERT_EQ(plugin.Start(), 1);
    EXPECT_GE(simalloc::NothrowAllocations(), before + 2) << "the log and the joystick objects";
    plugin.Kill();
}

} // namespace
