#include "sim/host/host_window.h"

#include <cstdio>

#ifndef _WIN32
#include "platform/posix/simulated_desktop.h"

#include <atomic>
#include <cstdint>
#endif

namespace standin {

#ifdef _WIN32

namespace {

const char kWindowClass[] = "HaptiwingStandInHostWindow";

void RegisterWindowClass() {
    static const bool registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
}

// Puts the calling thread on a desktop of its own before its first window.
// The foreground and active windows belong to a desktop, so hosts running
// side by side (test programs in parallel under one wineserver) cannot take
// the activation from one another. Without it the thread stays where it is.
void UsePrivateDesktop() {
    static thread_local bool attempted = false;
    if (attempted) {
        return;
    }
    attempted = true;
    char name[64];
    std::snprintf(name, sizeof name, "haptiwing-host-%lu-%lu",
                  static_cast<unsigned long>(GetCurrentProcessId()),
                  static_cast<unsigned long>(GetCurrentThreadId()));
    HDESK desktop = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop != nullptr && !SetThreadDesktop(desktop)) {
        CloseDesktop(desktop);
    }
}

// Lets the window manager deliver the activation and destruction messages.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

HostWindow::HostWindow(const std::string& title) {
    UsePrivateDesktop();
    RegisterWindowClass();
    handle_ = CreateWindowExA(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (handle_ == nullptr) {
        return;
    }
    ShowWindow(handle_, SW_SHOW);
    SetForegroundWindow(handle_);
    SetActiveWindow(handle_);
    PumpMessages();
}

HostWindow::~HostWindow() {
    if (handle_ != nullptr) {
        DestroyWindow(handle_);
        PumpMessages();
    }
}

#else

namespace {

// Handles that look like the small even numbers USER32 gives out.
HWND NextHandle() {
    static std::atomic<std::uintptr_t> next{0x10010};
    return reinterpret_cast<HWND>(next.fetch_add(0x10));
}

} // namespace

HostWindow::HostWindow(const std::string& title) : handle_(NextHandle()) {
    simulated_desktop::SetWindowTitle(handle_, title.c_str());
    simulated_desktop::SetForegroundWindow(handle_);
    simulated_desktop::SetActiveWindow(handle_);
}

HostWindow::~HostWindow() {
    if (GetActiveWindow() == handle_) {
        simulated_desktop::SetActiveWindow(nullptr);
    }
    if (GetForegroundWindow() == handle_) {
        simulated_desktop::SetForegroundWindow(nullptr);
    }
    simulated_desktop::SetWindowTitle(handle_, nullptr);
}

#endif

} // namespace standin
