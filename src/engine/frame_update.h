// The per-frame callback the host calls with the frame time.
#pragma once

#include "platform/win32.h"

void __cdecl DLLIdle(float fFrameTime);
