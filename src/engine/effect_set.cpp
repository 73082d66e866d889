#include "engine/effect_set.h"

#include "device/force_joy.h"
#include "engine/flight_records.h"
#include "host/host_api.h"
#include "support/config.h"
#include "support/log_file.h"

#include <cstdint>
#include <cstdio>
#include <new>

CJoyEffect* g_pTaxiEff = nullptr;
CJoyEffect* g_pTouchDownEff = nullptr;
CJoyEffect* g_pGearMoveEff = nullptr;
CJoyEffect* g_pXDamperEff = nullptr;
CJoyEffect* g_pYDamperEff = nullptr;
CJoyEffect* g_pXInertiaEff = nullptr;
CJoyEffect* g_pYInertiaEff = nullptr;
CJoyEffect* g_pXSpringEff = nullptr;
CJoyEffect* g_pYSpringEff = nullptr;
CJoyEffect* g_pGearLockEff = nullptr;
CJoyEffect* g_pRollAccelEff = nullptr;
CJoyEffect* g_pPitchAccelEff = nullptr;
CJoyEffect* g_pBuffEff = nullptr;
bool g_bEffectSetComplete = false;

namespace {

constexpr DWORD kFullGain = 10000; // DI_FFNOMINALMAX
constexpr int kTextSize = 260;
constexpr int kMessageSeconds = 3;

// How each effect is constructed, in construction order.
struct EffectShape {
    CJoyEffect** effect;
    LONG kind;
    DWORD axis;
    LONG direction;
};

const EffectShape kShapes[] = {
    {&g_pTaxiEff, JOYEFF_SINE, DIJOFS_X, 0},
    {&g_pTouchDownEff, JOYEFF_RAMPFORCE, DIJOFS_Y, 0},
    {&g_pGearMoveEff, JOYEFF_SINE, DIJOFS_X, 0},
    {&g_pXDamperEff, JOYEFF_DAMPER, JOYEFF_AXES_XY, 0},
    {&g_pYDamperEff, JOYEFF_DAMPER, JOYEFF_AXES_XY, 90},
    {&g_pXInertiaEff, JOYEFF_INERTIA, JOYEFF_AXES_XY, 0},
    {&g_pYInertiaEff, JOYEFF_INERTIA, JOYEFF_AXES_XY, 90},
    {&g_pXSpringEff, JOYEFF_SPRING, JOYEFF_AXES_XY, 0},
    {&g_pYSpringEff, JOYEFF_SPRING, JOYEFF_AXES_XY, 90},
    {&g_pGearLockEff, JOYEFF_RAMPFORCE, DIJOFS_X, 0},
    {&g_pRollAccelEff, JOYEFF_CONSTANTFORCE, DIJOFS_X, 0},
    {&g_pPitchAccelEff, JOYEFF_CONSTANTFORCE, DIJOFS_Y, 0},
    {&g_pBuffEff, JOYEFF_SAWTOOTHUP, DIJOFS_X, 0},
};

// The order in which the effects take the device's effect memory.
CJoyEffect** const kCreationOrder[] = {
    &g_pTaxiEff,      &g_pXDamperEff,    &g_pYDamperEff,  &g_pXInertiaEff, &g_pYInertiaEff,
    &g_pXSpringEff,   &g_pYSpringEff,    &g_pGearMoveEff, &g_pGearLockEff, &g_pTouchDownEff,
    &g_pRollAccelEff, &g_pPitchAccelEff, &g_pBuffEff,
};

struct FirstMagnitude {
    CJoyEffect** effect;
    LONG magnitude;
};

// The touchdown ramp gets no magnitude until its first touchdown.
const FirstMagnitude kFirstMagnitudes[] = {
    {&g_pTaxiEff, 0},        {&g_pGearMoveEff, 3000}, {&g_pXDamperEff, 0},    {&g_pYDamperEff, 0},
    {&g_pXInertiaEff, 7000}, {&g_pYInertiaEff, 7000}, {&g_pXSpringEff, 0},    {&g_pYSpringEff, 0},
    {&g_pGearLockEff, 3000}, {&g_pRollAccelEff, 0},   {&g_pPitchAccelEff, 0}, {&g_pBuffEff, 0},
};

// The nine effects that play from the start-up on, with their log lines.
struct ContinuousEffect {
    CJoyEffect** effect;
    const char* startedLine;
};

const ContinuousEffect kContinuous[] = {
    {&g_pTaxiEff, "g_pTaxiEff->Start(INFINITE);"},
    {&g_pRollAccelEff, "g_pRollAccelEff->Start(INFINITE);"},
    {&g_pPitchAccelEff, "g_pPitchAccelEff->Start(INFINITE);"},
    {&g_pXDamperEff, "g_pXDamperEff->Start(INFINITE);"},
    {&g_pYDamperEff, "g_pYDamperEff->Start(INFINITE);"},
    {&g_pXInertiaEff, "g_pXInertiaEff->Start(INFINITE);"},
    {&g_pYInertiaEff, "g_pYInertiaEff->Start(INFINITE);"},
    {&g_pXSpringEff, "g_pXSpringEff->Start(INFINITE);"},
    {&g_pYSpringEff, "g_pYSpringEff->Start(INFINITE);"},
};

// Every effect but the buffet, which goes on playing past the end of a
// situation.
CJoyEffect** const kStoppedAtSituationEnd[] = {
    &g_pTaxiEff,      &g_pGearMoveEff, &g_pXDamperEff,   &g_pYDamperEff,
    &g_pXInertiaEff,  &g_pYInertiaEff, &g_pXSpringEff,   &g_pYSpringEff,
    &g_pTouchDownEff, &g_pGearLockEff, &g_pRollAccelEff, &g_pPitchAccelEff,
};

CJoyEffect** const kReleaseOrder[] = {
    &g_pTaxiEff,      &g_pGearMoveEff,   &g_pTouchDownEff, &g_pXDamperEff, &g_pYDamperEff,
    &g_pXInertiaEff,  &g_pYInertiaEff,   &g_pXSpringEff,   &g_pYSpringEff, &g_pGearLockEff,
    &g_pRollAccelEff, &g_pPitchAccelEff, &g_pBuffEff,
};

// A window handle as the log shows it: a signed decimal number.
int HandleNumber(HWND window) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(window));
}

// The window's text, empty when there is no window or it has none. Windows
// answers a null handle with an empty text; it is not asked at all here,
// since not every USER32 does (one answers with the desktop's). Only the
// characters the call reports are kept.
const char* WindowTitle(HWND window, char (&title)[kTextSize]) {
    title[0] = '\0';
    if (window != nullptr) {
        const int length = GetWindowTextA(window, title, kTextSize);
        title[length > 0 && length < kTextSize ? length : 0] = '\0';
    }
    return title;
}

void StartContinuousEffects() {
    for (const ContinuousEffect& entry : kContinuous) {
        if (*entry.effect != nullptr) {
            (*entry.effect)->Start(INFINITE, 0);
        }
    }
    // Only the starts the device accepted are reported; a refused one has
    // its own failure line already.
    for (const ContinuousEffect& entry : kContinuous) {
        if (*entry.effect != nullptr && (*entry.effect)->m_bPlaying) {
            LogWrite(entry.startedLine);
        }
    }
}

// The joystick's name on screen and in the log. The name comes from the
// device and may fill its whole field, so both texts read it with a bound;
// the on-screen text cuts it where the buffer ends.
void AnnounceJoystick(const char* productName) {
    static const char kPrefix[] = "Vyro_Haptiwing initialised : ";
    constexpr int kNameRoom = kTextSize - static_cast<int>(sizeof kPrefix);
    char message[kTextSize];
    std::snprintf(message, sizeof message, "%s%.*s", kPrefix, kNameRoom, productName);
    HostShowMessage(message, kMessageSeconds);
    LogFormat("%.*s", kTextSize - 1, productName);
}

bool AllEffectsExist() {
    for (const EffectShape& shape : kShapes) {
        if (*shape.effect == nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

int FullInitJoystick() {
    LogWrite("===== FullInitJoystick( ) START");
    if (g_pJoy == nullptr) {
        return 0;
    }

    LogFormat("GetForegroundWindow( ) : %d", HandleNumber(GetForegroundWindow()));
    HWND window = GetActiveWindow();
    LogFormat("GetActiveWindow( ) : %d", HandleNumber(window));
    char title[kTextSize];
    LogFormat("GetWindowText( ) : %s", WindowTitle(window, title));
    if (window == nullptr) {
        LogWrite("***** FullInitJoystick( ) hWnd == NULL");
        return 0;
    }

    if (FAILED(g_pJoy->InitDXInput())) {
        LogWrite("***** FullInitJoystick( ), g_pJoy->InitDXInput( )  FAILED");
        return 0;
    }
    if (FAILED(g_pJoy->ConnectJoy(window, static_cast<DWORD>(g_GlobalOptions.UseJoystickState)))) {
        HostShowMessage("Vyro_Haptiwing ==> No compatible Joystick found !", kMessageSeconds);
        LogWrite("***** FullInitJoystick( ), g_pJoy->ConnectJoy( )  FAILED");
        return 0;
    }
    g_pJoy->SetUserGain(g_GlobalOptions.JoystickGain);

    if (FAILED(InitialiseAllEffects(g_pJoy->GetDevice()))) {
        LogWrite("***** FullInitJoystick( ), InitialiseAllEffects( )  FAILED");
        return 0;
    }
    if (g_pJoy == nullptr || !g_pJoy->m_bConnected) {
        return 0;
    }

    // The first frames start from the aircraft on the ground.
    g_CurFlags.bAirborne = 0;
    g_PrevFlags.bAirborne = 0;

    StartContinuousEffects();
    LogWrite("===== FullInitJoystick( ) SUCCEEDED");
    AnnounceJoystick(g_pJoy->GetProductName());
    return 1;
}

HRESULT InitialiseAllEffects(IDirectInputDevice8A* device) {
    for (const EffectShape& shape : kShapes) {
        *shape.effect =
            new (std::nothrow) CJoyEffect(device, shape.kind, shape.axis, shape.direction);
    }
    g_bEffectSetComplete = AllEffectsExist();
    if (!g_bEffectSetComplete) {
        // Nothing was created on the device yet, so deleting the objects
        // built so far touches nothing there.
        ReleaseAllEffects();
        return E_FAIL;
    }
    DownloadAllEffects();
    // The taxi rumble's random factor restarts from the same sequence at
    // every start-up.
    srand(1);
    return S_OK;
}

void DownloadAllEffects() {
    for (CJoyEffect** effect : kCreationOrder) {
        if (*effect != nullptr) {
            (*effect)->CreateEffect(kFullGain);
        }
    }
    for (const FirstMagnitude& entry : kFirstMagnitudes) {
        if (*entry.effect != nullptr) {
            (*entry.effect)->ChangeMagnitude(entry.magnitude);
        }
    }
    if (g_pTouchDownEff != nullptr) {
        g_pTouchDownEff->ChangeDuration(0.6f);
    }
    if (g_pGearLockEff != nullptr) {
        g_pGearLockEff->ChangeDuration(0.3f);
    }
    if (g_pGearMoveEff != nullptr) {
        g_pGearMoveEff->ChangePeriod(0.025f);
    }
    if (g_pTaxiEff != nullptr) {
        g_pTaxiEff->ChangePeriod(0.08f);
    }
    if (g_pBuffEff != nullptr) {
        g_pBuffEff->ChangePeriod(0.1f);
    }
    if (g_pTaxiEff != nullptr) {
        g_pTaxiEff->ChangeStartDelay(0.5f);
    }
    if (g_pXSpringEff != nullptr) {
        g_pXSpringEff->ChangeDeadBand(1000);
    }
    if (g_pYSpringEff != nullptr) {
        g_pYSpringEff->ChangeDeadBand(1000);
    }
    LogWrite("===== DownloadAllEffects( ) ======");
}

void StopAllEffects() {
    for (CJoyEffect** effect : kStoppedAtSituationEnd) {
        if (*effect != nullptr && (*effect)->m_bPlaying) {
            (*effect)->Stop();
        }
    }
}

void ReleaseAllEffects() {
    g_bEffectSetComplete = false;
    for (CJoyEffect** effect : kReleaseOrder) {
        if (*effect != nullptr) {
            delete *effect;
            *effect = nullptr;
        }
    }
}
