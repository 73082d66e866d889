// The simulated desktop behind the native window queries. The stand-in host
// sets it up; a window that was never set has no title.
#pragma once

#include "platform/posix/windows_types.h"

namespace simulated_desktop {

void SetForegroundWindow(HWND window);
void SetActiveWindow(HWND window);
// Gives `window` a title; a null title removes it.
void SetWindowTitle(HWND window, const char* title);

} // namespace simulated_desktop
