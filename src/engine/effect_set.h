// The effect set: the thirteen effects through which the plug-in acts on the
// joystick, and the joystick start-up that opens the device and builds them.
// The set is owned here from the start-up to DLLKill.
#pragma once

#include "device/joy_effect.h"
#include "engine/effect_roster.h"
#include "platform/win32.h"

// Each an owning pointer; null from load until the start-up builds the set,
// and again after ReleaseAllEffects.
extern CJoyEffect* g_pTaxiEff;       // rumble while taxiing
extern CJoyEffect* g_pTouchDownEff;  // jolt at touchdown
extern CJoyEffect* g_pGearMoveEff;   // shake while the gear moves
extern CJoyEffect* g_pXDamperEff;    // damping
extern CJoyEffect* g_pYDamperEff;    // damping
extern CJoyEffect* g_pXInertiaEff;   // inertia
extern CJoyEffect* g_pYInertiaEff;   // inertia
extern CJoyEffect* g_pXSpringEff;    // centring spring
extern CJoyEffect* g_pYSpringEff;    // centring spring
extern CJoyEffect* g_pGearLockEff;   // knock when the gear locks
extern CJoyEffect* g_pRollAccelEff;  // push from roll acceleration
extern CJoyEffect* g_pPitchAccelEff; // push from pitch acceleration
extern CJoyEffect* g_pBuffEff;       // stall buffet

// The global that holds a roster effect.
CJoyEffect*& EffectObject(EffectId id);
CJoyEffect*& EffectObject(int rosterIndex);

// The one start-up attempt of a load: opens DirectInput and the joystick on
// the host's active window, sets the gain, builds the set and starts its nine
// continuous effects, and names the joystick on screen. 1 when the joystick
// is connected and all thirteen objects exist (some may still have been
// refused by the device), 0 otherwise.
int FullInitJoystick();

// Constructs the thirteen objects on `device`, creates them there with their
// first parameters and seeds rand() with 1. When an object cannot be
// allocated it returns E_FAIL and deletes the ones already built, so that the
// set is either complete or empty and nothing reaches a half-built set.
HRESULT InitialiseAllEffects(IDirectInputDevice8A* device);

// Creates every existing effect on the device and gives it its first
// parameters. A failing operation logs its own line; the sequence goes on.
void DownloadAllEffects();

// Stops every playing effect but the buffet (the end of a situation).
void StopAllEffects();

// Deletes every existing effect (stopping and releasing it) and clears its
// pointer. Safe in any state, also twice.
void ReleaseAllEffects();

// True once all thirteen objects exist: the mapping needs every one of them.
// Every frame asks, while only InitialiseAllEffects and ReleaseAllEffects
// change the set: they keep the answer in g_bEffectSetComplete.
extern bool g_bEffectSetComplete;
inline bool IsEffectSetComplete() {
    return g_bEffectSetComplete;
}
