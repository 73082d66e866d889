#include "engine/effect_set.h"

#include "device/force_joy.h"
#include "engine/effect_roster.h"
#include "host/flight_records.h"
#include "host/host_api.h"
#include "support/config.h"
#include "support/log_file.h"
#include "support/log_lines.h"

#include <cstddef>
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

// The roster's effects, each beside its id.
struct EffectObjectSlot {
    EffectId id;
    CJoyEffect** object;
};
constexpr EffectObjectSlot kEffectObjects[] = {
    {EffectId::Taxi, &g_pTaxiEff},           {EffectId::TouchDown, &g_pTouchDownEff},
    {EffectId::GearMove, &g_pGearMoveEff},   {EffectId::XDamper, &g_pXDamperEff},
    {EffectId::YDamper, &g_pYDamperEff},     {EffectId::XInertia, &g_pXInertiaEff},
    {EffectId::YInertia, &g_pYInertiaEff},   {EffectId::XSpring, &g_pXSpringEff},
    {EffectId::YSpring, &g_pYSpringEff},     {EffectId::GearLock, &g_pGearLockEff},
    {EffectId::RollAccel, &g_pRollAccelEff}, {EffectId::PitchAccel, &g_pPitchAccelEff},
    {EffectId::Buff, &g_pBuffEff},
};
static_assert(OneEntryPerEffect(kEffectObjects), "one global per effect, at its id");

// Calls `act` with each existing effect of `order`, in order.
template <std::size_t N, typename Act>
void ForEachInOrder(const EffectId (&order)[N], Act act) {
    for (const EffectId id : order) {
        CJoyEffect* const effect = EffectObject(id);
        if (effect != nullptr) {
            act(*effect, RosterEntry(id));
        }
    }
}

void ApplySetting(CJoyEffect& effect, const EffectSettingStep& step) {
    switch (step.setting) {
    case EffectSetting::Duration:
        effect.ChangeDuration(step.seconds);
        break;
    case EffectSetting::Period:
        effect.ChangePeriod(step.seconds);
        break;
    case EffectSetting::StartDelay:
        effect.ChangeStartDelay(step.seconds);
        break;
    case EffectSetting::DeadBand:
        effect.ChangeDeadBand(step.deadBand);
        break;
    }
}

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
    ForEachInOrder(kStartOrder,
                   [](CJoyEffect& effect, const EffectRosterEntry&) { effect.Start(INFINITE, 0); });
    // Only the starts the device accepted are reported; a refused one has
    // its own failure line already.
    ForEachInOrder(kStartOrder, [](CJoyEffect& effect, const EffectRosterEntry& entry) {
        if (effect.m_bPlaying) {
            LogFormat("%s->Start(INFINITE);", entry.global);
        }
    });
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
    for (const EffectObjectSlot& slot : kEffectObjects) {
        if (*slot.object == nullptr) {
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
        LogWrite(kLogNoHostWindow);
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
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectRosterEntry& entry = kEffectRoster[e];
        EffectObject(e) =
            new (std::nothrow) CJoyEffect(device, entry.kind, entry.axes, entry.direction);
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
    ForEachInOrder(kCreationOrder, [](CJoyEffect& effect, const EffectRosterEntry&) {
        effect.CreateEffect(kFullGain);
    });
    for (int e = 0; e < kEffectCount; ++e) {
        if (EffectObject(e) != nullptr && kEffectRoster[e].firstMagnitude != kNoFirstMagnitude) {
            EffectObject(e)->ChangeMagnitude(kEffectRoster[e].firstMagnitude);
        }
    }
    for (const EffectSettingStep& step : kStartUpSettings) {
        if (EffectObject(step.effect) != nullptr) {
            ApplySetting(*EffectObject(step.effect), step);
        }
    }
    LogWrite("===== DownloadAllEffects( ) ======");
}

void StopAllEffects() {
    ForEachInOrder(kSituationEndStopOrder, [](CJoyEffect& effect, const EffectRosterEntry&) {
        if (effect.m_bPlaying) {
            effect.Stop();
        }
    });
}

void ReleaseAllEffects() {
    g_bEffectSetComplete = false;
    for (const EffectId id : kReleaseOrder) {
        CJoyEffect*& effect = EffectObject(id);
        delete effect;
        effect = nullptr;
    }
}

CJoyEffect*& EffectObject(int rosterIndex) {
    return *kEffectObjects[rosterIndex].object;
}

CJoyEffect*& EffectObject(EffectId id) {
    return EffectObject(static_cast<int>(id));
}
