/*
 * Holds each frame back until its time on a steady clock. Begin fixes the origin and has to come
 * before WaitUntil, which sleeps in slices and looks for a stop request before each one.
 */
#include "run/frame_pacer.h"

#include "run/stop_request.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <timeapi.h>
#endif

namespace hsim {

#ifdef _WIN32
SystemPaceClock::SystemPaceClock() {
    timeBeginPeriod(1);
}
SystemPaceClock::~SystemPaceClock() {
    timeEndPeriod(1);
}
#else
SystemPaceClock::SystemPaceClock() = default;
SystemPaceClock::~SystemPaceClock() = default;
#endif

double SystemPaceClock::Now() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SystemPaceClock::Sleep(double seconds) {
#ifdef _WIN32
    // The cast drops fractions: 0.0167 s waits 16 ms, and under 1 ms becomes 0, so WaitUntil polls
    // through the remainder. Arriving input also ends the wait early.
    const DWORD milliseconds = static_cast<DWORD>(seconds * 1000.0);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
#else
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
#endif
}

void FramePacer::Begin() {
    start_ = clock_.Now();
}

bool FramePacer::WaitUntil(double flightSeconds) {
    // Counted from the origin, not from the previous frame, so delays do not add up.
    const double due = start_ + flightSeconds;
    for (;;) {
        if (StopRequested()) {
            return false;
        }
        const double left = due - clock_.Now();
        if (left <= 0.0) {
            return true;
        }
        clock_.Sleep(std::min(left, kLongestSleep));
    }
}

} // namespace hsim
