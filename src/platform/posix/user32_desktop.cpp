// The window queries of USER32, answered from the simulated desktop.
#include "platform/posix/simulated_desktop.h"
#include "platform/posix/user32.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// One record per process holds the foreground window, the active window and the titles; the
// simulated_desktop setters fill it and the USER32 queries read it. Handles serve only as values
// and map keys and are not dereferenced. Nothing here locks, so callers must keep setters and
// queries from overlapping across threads.
struct Desktop {
    HWND foreground = nullptr;
    HWND active = nullptr;
    std::map<HWND, std::string> titles;
};

Desktop& TheDesktop() {
    // Built on first use, so it is ready even for a caller running during static initialisation.
    static Desktop desktop;
    return desktop;
}

} // namespace

namespace simulated_desktop {

void SetForegroundWindow(HWND window) {
    TheDesktop().foreground = window;
}

void SetActiveWindow(HWND window) {
    TheDesktop().active = window;
}

void SetWindowTitle(HWND window, const char* title) {
    if (title == nullptr) {
        TheDesktop().titles.erase(window);
    } else {
        TheDesktop().titles[window] = title;
    }
}

} // namespace simulated_desktop

HWND GetForegroundWindow() {
    return TheDesktop().foreground;
}

HWND GetActiveWindow() {
    return TheDesktop().active;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (lpString == nullptr || nMaxCount <= 0) {
        return 0;
    }
    lpString[0] = '\0';
    const auto& titles = TheDesktop().titles;
    const auto found = titles.find(hWnd);
    if (hWnd == nullptr || found == titles.end()) {
        return 0;
    }
    // One byte is kept for the terminator: with nMaxCount 5, "Cockpit" becomes "Cock" and 4 is
    // returned.
    const std::size_t length =
        std::min(found->second.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpString, found->second.data(), length);
    lpString[length] = '\0';
    return static_cast<int>(length);
}
