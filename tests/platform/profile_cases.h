// How GetPrivateProfileIntA reads an INI file: one table of files and lookups
// with the value Windows answers. The same table runs against Windows' own
// function in the windows build and against our stand-in natively.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <ostream>

struct ProfileCase {
    const char* name;     // the test's name
    const char* fileText; // the file's bytes; null for no file
    const char* section;
    const char* key;
    INT defaultValue;
    UINT expected;
};

inline std::ostream& operator<<(std::ostream& out, const ProfileCase& c) {
    return out << c.name;
}

extern const ProfileCase kProfileCases[];
extern const std::size_t kProfileCaseCount;
