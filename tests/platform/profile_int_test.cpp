// GetPrivateProfileIntA as the plug-in calls it: through its platform, on a
// real file. In the windows build this is Wine's function, which the table
// records (Windows' answer, or Wine's where a row says Wine differs);
// natively it checks the stand-in against it.
#include "tests/common/case_name.h"
#include "tests/common/profile_cases.h"
#include "tests/common/work_dir.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::kProfileCaseCount;
using testing_support::kProfileCases;
using testing_support::ProfileCase;
using testing_support::WorkDir;

namespace {

class ProfileInt : public ::testing::TestWithParam<ProfileCase> {
protected:
    WorkDir dir;
};

TEST_P(ProfileInt, AnswersAsWindows) {
    const ProfileCase& c = GetParam();
    if (c.file) {
        dir.WriteIni(std::string(*c.file));
    }
    EXPECT_EQ(GetPrivateProfileIntA(c.section, c.key, c.defaultValue, dir.iniPath().c_str()),
              testing_support::PlatformAnswer(c));
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileInt,
                         ::testing::ValuesIn(kProfileCases, kProfileCases + kProfileCaseCount),
                         testing_support::CaseName());

} // namespace
