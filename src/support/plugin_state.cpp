#include "support/plugin_state.h"

#include <cstring>

char g_szWorkingDirectory[kPluginPathSize];
char g_szIniPath[kPluginPathSize];
char g_szLogPath[kPluginPathSize];
BOOL g_bSituationReady = TRUE;

namespace {

// Leaves the path empty when the directory and the suffix do not fit.
void ComposePath(char (&path)[kPluginPathSize], const char* suffix) {
    const std::size_t directory = std::strlen(g_szWorkingDirectory);
    const std::size_t tail = std::strlen(suffix);
    if (directory + tail < sizeof path) {
        std::memcpy(path, g_szWorkingDirectory, directory);
        std::memcpy(path + directory, suffix, tail + 1);
    }
}

} // namespace

void BuildPluginPaths() {
    std::memset(g_szWorkingDirectory, 0, sizeof g_szWorkingDirectory);
    std::memset(g_szIniPath, 0, sizeof g_szIniPath);
    std::memset(g_szLogPath, 0, sizeof g_szLogPath);
    // A directory that cannot be read stays empty and the paths start at the
    // root, as the host would resolve them. One too long for the buffer is
    // not written by Windows at all (the result is the size it needs): the
    // paths then stay empty, so that nothing is read or logged.
    const DWORD length = GetCurrentDirectoryA(kPluginPathSize, g_szWorkingDirectory);
    if (length >= kPluginPathSize) {
        std::memset(g_szWorkingDirectory, 0, sizeof g_szWorkingDirectory);
        return;
    }
    ComposePath(g_szIniPath, "/Modules/Pc/Haptiwing.ini");
    ComposePath(g_szLogPath, "/Modules/Pc/Haptiwing.log");
}
