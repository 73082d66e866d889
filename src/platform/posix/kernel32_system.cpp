// KERNEL32's process and machine queries on POSIX.
#include "platform/posix/kernel32.h"

#include <cstring>
#include <unistd.h>

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    char directory[4096];
    if (::getcwd(directory, sizeof directory) == nullptr) {
        return 0;
    }
    const DWORD length = static_cast<DWORD>(std::strlen(directory));
    // As on Windows: a buffer that is too small receives nothing, and the
    // result is the size needed, terminator included.
    if (lpBuffer == nullptr || nBufferLength <= length) {
        return length + 1;
    }
    std::memcpy(lpBuffer, directory, length + 1);
    return length;
}

BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) {
    if (lpBuffer == nullptr || nSize == nullptr) {
        return FALSE;
    }
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return FALSE;
    }
    const DWORD length = static_cast<DWORD>(std::strlen(name));
    if (*nSize <= length) {
        *nSize = length + 1;
        return FALSE;
    }
    std::memcpy(lpBuffer, name, length + 1);
    *nSize = length;
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    // Only the executable's own handle is asked for; any stable non-null
    // value stands for it.
    static char executable_module;
    return lpModuleName == nullptr ? reinterpret_cast<HMODULE>(&executable_module) : nullptr;
}
