// The thirteen effects of the set, written once: what each is, how it is
// built, the parameters the start-up gives it, and the start-up's orders. The
// start-up walks it; the replay tool and the tests read it to name and tell
// apart the effects they see on the device.
#pragma once

#include "device/joy_effect.h"
#include "platform/win32.h"

#include <cstddef>
#include <iterator>

// Also each effect's index in kEffectRoster and in every table sized by
// kEffectCount: the order in which the start-up constructs the objects.
enum class EffectId : int {
    Taxi,
    TouchDown,
    GearMove,
    XDamper,
    YDamper,
    XInertia,
    YInertia,
    XSpring,
    YSpring,
    GearLock,
    RollAccel,
    PitchAccel,
    Buff,
};
inline constexpr int kEffectCount = 13;

inline constexpr LONG kNoFirstMagnitude = -1;

struct EffectRosterEntry {
    EffectId id;
    const char* name;   // in the replay tool's trace and report
    const char* global; // the plug-in's pointer to it, as its log lines name it
    const char* feel;   // what the pilot feels
    LONG kind;
    DWORD axes;
    LONG direction; // degrees, for a two-axis effect
    // Set after the creation, in roster order; the touchdown ramp gets none
    // until its first touchdown.
    LONG firstMagnitude;
};

inline constexpr EffectRosterEntry kEffectRoster[] = {
    {.id = EffectId::Taxi,
     .name = "taxi",
     .global = "g_pTaxiEff",
     .feel = "rumble while taxiing",
     .kind = JOYEFF_SINE,
     .axes = DIJOFS_X,
     .direction = 0,
     .firstMagnitude = 0},
    {.id = EffectId::TouchDown,
     .name = "touchdown",
     .global = "g_pTouchDownEff",
     .feel = "jolt at touchdown",
     .kind = JOYEFF_RAMPFORCE,
     .axes = DIJOFS_Y,
     .direction = 0,
     .firstMagnitude = kNoFirstMagnitude},
    {.id = EffectId::GearMove,
     .name = "gear_move",
     .global = "g_pGearMoveEff",
     .feel = "shake while the gear moves",
     .kind = JOYEFF_SINE,
     .axes = DIJOFS_X,
     .direction = 0,
     .firstMagnitude = 3000},
    {.id = EffectId::XDamper,
     .name = "x_damper",
     .global = "g_pXDamperEff",
     .feel = "damping, X",
     .kind = JOYEFF_DAMPER,
     .axes = JOYEFF_AXES_XY,
     .direction = 0,
     .firstMagnitude = 0},
    {.id = EffectId::YDamper,
     .name = "y_damper",
     .global = "g_pYDamperEff",
     .feel = "damping, Y",
     .kind = JOYEFF_DAMPER,
     .axes = JOYEFF_AXES_XY,
     .direction = 90,
     .firstMagnitude = 0},
    {.id = EffectId::XInertia,
     .name = "x_inertia",
     .global = "g_pXInertiaEff",
     .feel = "inertia, X",
     .kind = JOYEFF_INERTIA,
     .axes = JOYEFF_AXES_XY,
     .direction = 0,
     .firstMagnitude = 7000},
    {.id = EffectId::YInertia,
     .name = "y_inertia",
     .global = "g_pYInertiaEff",
     .feel = "inertia, Y",
     .kind = JOYEFF_INERTIA,
     .axes = JOYEFF_AXES_XY,
     .direction = 90,
     .firstMagnitude = 7000},
    {.id = EffectId::XSpring,
     .name = "x_spring",
     .global = "g_pXSpringEff",
     .feel = "centring spring, X",
     .kind = JOYEFF_SPRING,
     .axes = JOYEFF_AXES_XY,
     .direction = 0,
     .firstMagnitude = 0},
    {.id = EffectId::YSpring,
     .name = "y_spring",
     .global = "g_pYSpringEff",
     .feel = "centring spring, Y",
     .kind = JOYEFF_SPRING,
     .axes = JOYEFF_AXES_XY,
     .direction = 90,
     .firstMagnitude = 0},
    {.id = EffectId::GearLock,
     .name = "gear_lock",
     .global = "g_pGearLockEff",
     .feel = "knock when the gear locks",
     .kind = JOYEFF_RAMPFORCE,
     .axes = DIJOFS_X,
     .direction = 0,
     .firstMagnitude = 3000},
    {.id = EffectId::RollAccel,
     .name = "roll_push",
     .global = "g_pRollAccelEff",
     .feel = "push from roll acceleration",
     .kind = JOYEFF_CONSTANTFORCE,
     .axes = DIJOFS_X,
     .direction = 0,
     .firstMagnitude = 0},
    {.id = EffectId::PitchAccel,
     .name = "pitch_push",
     .global = "g_pPitchAccelEff",
     .feel = "push from pitch acceleration",
     .kind = JOYEFF_CONSTANTFORCE,
     .axes = DIJOFS_Y,
     .direction = 0,
     .firstMagnitude = 0},
    {.id = EffectId::Buff,
     .name = "buffet",
     .global = "g_pBuffEff",
     .feel = "stall buffet",
     .kind = JOYEFF_SAWTOOTHUP,
     .axes = DIJOFS_X,
     .direction = 0,
     .firstMagnitude = 0},
};

// True when `table` holds one entry per effect, each at its id's index:
// what every table read by an effect's index must be.
template <typename Entry, std::size_t N>
constexpr bool OneEntryPerEffect(const Entry (&table)[N]) {
    if (N != kEffectCount) {
        return false;
    }
    for (std::size_t e = 0; e < N; ++e) {
        if (static_cast<std::size_t>(table[e].id) != e) {
            return false;
        }
    }
    return true;
}
static_assert(OneEntryPerEffect(kEffectRoster), "one roster entry per effect, at its id");

constexpr const EffectRosterEntry& RosterEntry(EffectId id) {
    return kEffectRoster[static_cast<int>(id)];
}

// The start-up's orders. The creation order is also how the replay tool and
// the tests tell the effects apart on the device, which numbers them as they
// are created.
inline constexpr EffectId kCreationOrder[] = {
    EffectId::Taxi,     EffectId::XDamper,   EffectId::YDamper,   EffectId::XInertia,
    EffectId::YInertia, EffectId::XSpring,   EffectId::YSpring,   EffectId::GearMove,
    EffectId::GearLock, EffectId::TouchDown, EffectId::RollAccel, EffectId::PitchAccel,
    EffectId::Buff,
};
// The continuous effects, started once at the start-up.
inline constexpr EffectId kStartOrder[] = {
    EffectId::Taxi,     EffectId::RollAccel, EffectId::PitchAccel,
    EffectId::XDamper,  EffectId::YDamper,   EffectId::XInertia,
    EffectId::YInertia, EffectId::XSpring,   EffectId::YSpring,
};
// At the end of a situation: a buffet that plays then goes on playing.
inline constexpr EffectId kSituationEndStopOrder[] = {
    EffectId::Taxi,      EffectId::GearMove, EffectId::XDamper,   EffectId::YDamper,
    EffectId::XInertia,  EffectId::YInertia, EffectId::XSpring,   EffectId::YSpring,
    EffectId::TouchDown, EffectId::GearLock, EffectId::RollAccel, EffectId::PitchAccel,
};
inline constexpr EffectId kReleaseOrder[] = {
    EffectId::Taxi,    EffectId::GearMove, EffectId::TouchDown, EffectId::XDamper,
    EffectId::YDamper, EffectId::XInertia, EffectId::YInertia,  EffectId::XSpring,
    EffectId::YSpring, EffectId::GearLock, EffectId::RollAccel, EffectId::PitchAccel,
    EffectId::Buff,
};

// The effects the flight starts only on its events (a touchdown, the gear
// moving or locking, take-off for the buffet); every other one plays from the
// start-up on.
constexpr bool PlaysOnEvent(EffectId id) {
    return id == EffectId::TouchDown || id == EffectId::GearMove || id == EffectId::GearLock ||
           id == EffectId::Buff;
}

// True when `order` names every effect for which `belongs` holds, each once,
// and no other.
template <std::size_t N, typename Belongs>
constexpr bool HoldsExactly(const EffectId (&order)[N], Belongs belongs) {
    int times[kEffectCount] = {};
    for (const EffectId id : order) {
        const int e = static_cast<int>(id);
        if (e < 0 || e >= kEffectCount || !belongs(id) || ++times[e] > 1) {
            return false;
        }
    }
    std::size_t members = 0;
    for (int e = 0; e < kEffectCount; ++e) {
        members += belongs(static_cast<EffectId>(e)) ? 1 : 0;
    }
    return members == N;
}

static_assert(HoldsExactly(kCreationOrder, [](EffectId) { return true; }),
              "every effect is created, once");
static_assert(HoldsExactly(kReleaseOrder, [](EffectId) { return true; }),
              "every effect is released, once");
static_assert(HoldsExactly(kStartOrder, [](EffectId id) { return !PlaysOnEvent(id); }),
              "the start-up starts each continuous effect once, and no other");
static_assert(HoldsExactly(kSituationEndStopOrder,
                           [](EffectId id) { return id != EffectId::Buff; }),
              "the end of a situation stops every effect but the buffet, each once");

enum class EffectSetting { Duration, Period, StartDelay, DeadBand };

// A parameter the start-up sets after the first magnitudes: seconds for a
// duration, period or start delay, a dead band in device units.
struct EffectSettingStep {
    EffectId effect;
    EffectSetting setting;
    float seconds = 0.0f;
    LONG deadBand = 0;
};

// In the order the start-up sets them.
inline constexpr EffectSettingStep kStartUpSettings[] = {
    {.effect = EffectId::TouchDown, .setting = EffectSetting::Duration, .seconds = 0.6f},
    {.effect = EffectId::GearLock, .setting = EffectSetting::Duration, .seconds = 0.3f},
    {.effect = EffectId::GearMove, .setting = EffectSetting::Period, .seconds = 0.025f},
    {.effect = EffectId::Taxi, .setting = EffectSetting::Period, .seconds = 0.08f},
    {.effect = EffectId::Buff, .setting = EffectSetting::Period, .seconds = 0.1f},
    {.effect = EffectId::Taxi, .setting = EffectSetting::StartDelay, .seconds = 0.5f},
    {.effect = EffectId::XSpring, .setting = EffectSetting::DeadBand, .deadBand = 1000},
    {.effect = EffectId::YSpring, .setting = EffectSetting::DeadBand, .deadBand = 1000},
};

// True when no effect is given the same setting twice, and each names an
// effect of the roster.
constexpr bool EachSettingOnce() {
    for (std::size_t a = 0; a < std::size(kStartUpSettings); ++a) {
        const int e = static_cast<int>(kStartUpSettings[a].effect);
        if (e < 0 || e >= kEffectCount) {
            return false;
        }
        for (std::size_t b = a + 1; b < std::size(kStartUpSettings); ++b) {
            if (kStartUpSettings[b].effect == kStartUpSettings[a].effect &&
                kStartUpSettings[b].setting == kStartUpSettings[a].setting) {
                return false;
            }
        }
    }
    return true;
}
static_assert(EachSettingOnce(), "each effect's setting is set once at the start-up");

// The stick axis an effect pushes along: 'X' or 'Y'.
constexpr char StickAxisOf(const EffectRosterEntry& entry) {
    const bool alongY =
        entry.axes == DIJOFS_Y || (entry.axes == JOYEFF_AXES_XY && entry.direction == 90);
    return alongY ? 'Y' : 'X';
}
