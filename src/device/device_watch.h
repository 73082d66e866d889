// Who is told the stick's answers that steer the plug-in's course: the force-
// feedback state a poll read, and an effect's creation or start that the
// device refused. A flight recorder keeps them so that a replay's simulated
// stick can give them back. Null while nobody watches, which costs the device
// calls one test.
#pragma once

#include "platform/win32.h"

class CJoyEffect;

enum class EffectRefusal { Create, Start };

struct DeviceWatch {
    // After every GetForceFeedbackState: its result and the state word after it.
    void (*stateRead)(HRESULT result, DWORD state);
    // After a CreateEffect or Start that the device answered with a failure.
    void (*effectRefused)(const CJoyEffect* effect, EffectRefusal what, HRESULT result);
};

extern const DeviceWatch* g_pDeviceWatch;
