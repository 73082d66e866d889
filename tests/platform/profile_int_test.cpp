// GetPrivateProfileIntA as the plug-in calls it: through its platform, on a
// real file. In the windows build this is Windows' own function and the table
// records what it answers; natively it checks the stand-in against that.
#include "profile_cases.h"
#include "work_dir.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::WorkDir;

namespace {

class ProfileInt : public ::testing::TestWithParam<ProfileCase> {
protected:
    WorkDir dir;
};

TEST_P(ProfileInt, AnswersAsWindows) {
    const ProfileCase& c = GetParam();
    if (c.fileText != nullptr) {
        dir.WriteIni(c.fileText);
    }
    EXPECT_EQ(GetPrivateProfileIntA(c.section, c.key, c.defaultValue, dir.iniPath().c_str()),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileInt,
                         ::testing::ValuesIn(kProfileCases, kProfileCases + kProfileCaseCount),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
