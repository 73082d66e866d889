// DLLInit reads the options and reports UseJoystickState in its log: 0 for
// 0, 1 for any other value.
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "tests/common/case_name.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using standin::PluginSession;
using standin::StandInHost;
using testing_support::LogLines;
using testing_support::WorkDir;

namespace {

using testing_support::operator<<;

struct StateLineCase {
    const char* name;
    const char* iniText; // null: no file
    const char* line;
};

class DLLInitOptions : public ::testing::TestWithParam<StateLineCase> {
protected:
    // Members are destroyed in reverse order, so the directory outlives the host. The session is
    // local to the test body and goes before both.
    WorkDir dir;
    StandInHost host;
};

TEST_P(DLLInitOptions, LogsWhetherUseJoystickStateIsSet) {
    const StateLineCase& c = GetParam();
    // The file has to be in place before Start, or the options would be read without it.
    if (c.iniText != nullptr) {
        dir.WriteIni(c.iniText);
    }
    PluginSession plugin(host);
    ASSERT_TRUE(plugin.loaded()) << plugin.error();
    plugin.Start();
    const std::vector<std::string> lines = LogLines(dir.ReadLog());
    // Stops the test here if the log is too short, since the checks below index up to lines[5].
    ASSERT_GE(lines.size(), 6u);
    // The start line, the INI path and the option follow one another directly, at indexes 3, 4 and
    // 5.
    EXPECT_EQ(lines[3], "===== DLLInit( ) START =====");
    EXPECT_EQ(lines[4], dir.iniPath());
    EXPECT_EQ(lines[5], c.line);
}

// The log shows only zero or not zero: 2 and -1 both print 1. 4294967296 keeps only its low 32
// bits, which are 0, so it prints 0.
INSTANTIATE_TEST_SUITE_P(
    Files, DLLInitOptions,
    ::testing::Values(StateLineCase{"NoFile", nullptr, "UseJoystickState == 0"},
                      StateLineCase{"Zero", "[Haptiwing options]\r\nUseJoystickState=0\r\n",
                                    "UseJoystickState == 0"},
                      StateLineCase{"One", "[Haptiwing options]\r\nUseJoystickState=1\r\n",
                                    "UseJoystickState == 1"},
                      StateLineCase{"Two", "[Haptiwing options]\r\nUseJoystickState=2\r\n",
                                    "UseJoystickState == 1"},
                      StateLineCase{"Negative", "[Haptiwing options]\r\nUseJoystickState=-1\r\n",
                                    "UseJoystickState == 1"},
                      StateLineCase{"WrapsToZero",
                                    "[Haptiwing options]\r\nUseJoystickState=4294967296\r\n",
                                    "UseJoystickState == 0"},
                      StateLineCase{"OtherSection", "[Cessna 172]\r\nUseJoystickState=1\r\n",
                                    "UseJoystickState == 0"}),
    testing_support::CaseName());

} // namespace
