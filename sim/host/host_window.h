// The host's main window, which the plug-in's start-up finds as the active
// window of the host's thread. On Windows (and under Wine, whose null
// graphics driver needs no display) it is a real window, shown and activated;
// natively it is a handle on the simulated desktop of the platform stand-ins.
#pragma once

#include "platform/win32.h"

#include <string>

namespace standin {

class HostWindow {
public:
    // Creates the window with `title` and makes it the foreground and active
    // window.
    explicit HostWindow(const std::string& title);
    // Destroys it; the thread has no active window afterwards (unless
    // another host window is still open).
    ~HostWindow();

    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND handle() const { return handle_; }

private:
    HWND handle_ = nullptr;
};

// The window title a stand-in host opens with by default.
constexpr const char* kDefaultWindowTitle = "Haptiwing stand-in host";

} // namespace standin
