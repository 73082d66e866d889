// GetPrivateProfileIntA on POSIX: the file's bytes read by the profile rules
// of platform/profile/profile_text.h, as Windows reads them. The file name is
// opened as given: unlike Windows, a bare name is not looked up in a Windows
// directory, and an empty name reads as a missing file.
#include "platform/posix/kernel32.h"
#include "platform/profile/profile_text.h"

#include <cstdio>
#include <string>

namespace {

bool ReadWholeFile(const char* path, std::string& bytes) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, n);
    }
    std::fclose(file);
    return true;
}

} // namespace

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
    const UINT fallback = static_cast<UINT>(nDefault);
    std::string bytes;
    if (lpAppName == nullptr || lpKeyName == nullptr || !ReadWholeFile(lpFileName, bytes)) {
        return fallback;
    }
    return profile::ProfileInt(profile::ReadProfileText(bytes), lpAppName, lpKeyName, fallback);
}
