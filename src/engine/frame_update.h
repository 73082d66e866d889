// The per-frame callback the host calls with the frame time: the one joystick
// start-up of a load, pausing with the host, the actuator switch, sampling the
// user aircraft and applying it to the joystick.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Module state of the frame update, all as at load until the first frame.
extern BOOL g_bStartupPending;  // 1: the start-up has not been tried yet
extern BOOL g_bPollFFState;     // 1: poll the device's force-feedback state
extern BOOL g_bActuatorsOn;     // 1: forces are applied this frame
extern BOOL g_bLastActuatorsOn; // the actuator state last reported to the user
extern DWORD g_dwFFState;       // DIGFFS_ flags of the last poll
extern BOOL g_bJoyPaused;       // 1: this module paused the device
extern float g_fElapsedTime;    // frame time of the frame being sampled
extern float g_fPollTime;       // frame time gathered since the last poll

void __cdecl DLLIdle(float fFrameTime);

// Asks the host for the flaps position with the 'getd'/'flap' message; 0 when
// the host leaves the answer untouched.
std::int32_t GetFlapsPosition();
