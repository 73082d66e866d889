// The per-frame callback the host calls with the frame time: the one joystick
// start-up of a load, pausing with the host, the actuator switch, sampling the
// user aircraft and applying it to the joystick.
#pragma once

#include "platform/win32.h"

#include <cstdint>

void __cdecl DLLIdle(float fFrameTime);

// Asks the host for the flaps position with the 'getd'/'flap' message; 0 when
// the host leaves the answer untouched.
std::int32_t GetFlapsPosition();
