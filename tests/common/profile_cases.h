// How GetPrivateProfileIntA reads an INI file: one table of files and lookups
// with the value Windows answers. It runs against Windows' own function in the
// windows build (Wine's), against our stand-in natively, against the profile
// text reader in both, and against check-ini.
#pragma once

#include "platform/win32.h"
#include "tests/common/case_name.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

namespace testing_support {

struct ProfileCase {
    const char* name;                     // the test's name
    std::optional<std::string_view> file; // the file's bytes; none for no file
    const char* section;
    const char* key;
    INT defaultValue;
    UINT expected; // Windows' answer
    // Where Wine answers otherwise: why, and Wine's answer.
    const char* wineDiffers = nullptr;
    UINT wineAnswer = 0;
};

extern const ProfileCase kProfileCases[];
extern const std::size_t kProfileCaseCount;

// What this build's platform answers: Windows' answer, or Wine's where the
// windows build runs under Wine and Wine differs.
inline UINT PlatformAnswer(const ProfileCase& c) {
#ifdef _WIN32
    return c.wineDiffers != nullptr ? c.wineAnswer : c.expected;
#else
    return c.expected;
#endif
}

} // namespace testing_support
