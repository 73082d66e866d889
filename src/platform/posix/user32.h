// USER32 window queries of the plug-in. Natively they answer from the
// simulated desktop (simulated_desktop.h) that the stand-in host sets up.
#pragma once

#include "platform/posix/windows_types.h"

HWND GetForegroundWindow();
HWND GetActiveWindow();
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
