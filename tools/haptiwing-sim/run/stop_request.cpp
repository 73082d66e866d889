/*
 * Turns an interrupt into a flag that the flight polls through StopRequested. StopOnInterrupt
 * installs the handler and later removes it; on Windows its destructor also signals an event that
 * a closing console waits on.
 */
#include "run/stop_request.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace hsim {

namespace {

std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

#ifdef _WIN32

// Signalled once the flight has ended, so that a console being closed waits
// for the stick to be released (Windows allows the handler a few seconds).
HANDLE g_flightEnded = nullptr;
constexpr DWORD kCloseWaitMilliseconds = 4000;

// Windows calls this on a thread of its own, so waiting here does not hold up the flight. TRUE
// ends the handling, and the program lives on; FALSE passes the event to the next handler.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_stopRequested = true;
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        g_stopRequested = true;
        if (g_flightEnded != nullptr) {
            WaitForSingleObject(g_flightEnded, kCloseWaitMilliseconds);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

#else

using SignalHandler = void (*)(int);
SignalHandler g_previousHandler = SIG_DFL;

extern "C" void OnInterrupt(int) {
    g_stopRequested = true;
}

#endif

} // namespace

StopOnInterrupt::StopOnInterrupt() {
    g_stopRequested = false;
#ifdef _WIN32
    // The event is manual-reset and kept between flights. Without the reset, one left signalled by
    // an earlier flight would let a closing console go at once.
    if (g_flightEnded == nullptr) {
        g_flightEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    } else {
        ResetEvent(g_flightEnded);
    }
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    g_previousHandler = std::signal(SIGINT, OnInterrupt);
#endif
}

StopOnInterrupt::~StopOnInterrupt() {
    g_stopRequested = false;
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    if (g_flightEnded != nullptr) {
        SetEvent(g_flightEnded);
    }
#else
    // SIG_ERR means that installing the handler failed; it is no handler to put back, so the
    // default takes its place.
    std::signal(SIGINT, g_previousHandler == SIG_ERR ? SIG_DFL : g_previousHandler);
#endif
}

bool StopRequested() {
    return g_stopRequested;
}

} // namespace hsim
