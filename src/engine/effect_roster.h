// The thirteen effects of the set, written once: what each is, how it is
// built, the parameters the start-up gives it, and where it stands in each of
// the start-up's orders. The start-up walks it; the replay tool and the tests
// read it to name and tell apart the effects they see on the device.
#pragma once

#include "device/joy_effect.h"
#include "platform/win32.h"

#include <array>

// Also each effect's index in kEffectRoster: the order in which the start-up
// constructs the objects.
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

enum class EffectSetting { None, Duration, Period, StartDelay, DeadBand };

// A parameter the start-up sets after the first magnitudes: seconds for a
// duration, period or start delay, a dead band in device units.
struct EffectSettingStep {
    EffectSetting setting = EffectSetting::None;
    float seconds = 0.0f;
    LONG deadBand = 0;
    int position = -1; // in the start-up's sequence of settings
};

inline constexpr int kNotInOrder = -1;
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
    EffectSettingStep settings[2];
    // Positions in the start-up's orders and the others, kNotInOrder where an
    // effect takes no part.
    int creation;         // on the device, which is how a device effect is told apart
    int start;            // the nine continuous effects, started at the start-up
    int situationEndStop; // every effect but the buffet
    int release;
};

inline constexpr EffectRosterEntry kEffectRoster[kEffectCount] = {
    {EffectId::Taxi,
     "taxi",
     "g_pTaxiEff",
     "rumble while taxiing",
     JOYEFF_SINE,
     DIJOFS_X,
     0,
     0,
     {{EffectSetting::Period, 0.08f, 0, 3}, {EffectSetting::StartDelay, 0.5f, 0, 5}},
     0,
     0,
     0,
     0},
    {EffectId::TouchDown,
     "touchdown",
     "g_pTouchDownEff",
     "jolt at touchdown",
     JOYEFF_RAMPFORCE,
     DIJOFS_Y,
     0,
     kNoFirstMagnitude,
     {{EffectSetting::Duration, 0.6f, 0, 0}},
     9,
     kNotInOrder,
     8,
     2},
    {EffectId::GearMove,
     "gear_move",
     "g_pGearMoveEff",
     "shake while the gear moves",
     JOYEFF_SINE,
     DIJOFS_X,
     0,
     3000,
     {{EffectSetting::Period, 0.025f, 0, 2}},
     7,
     kNotInOrder,
     1,
     1},
    {EffectId::XDamper,
     "x_damper",
     "g_pXDamperEff",
     "damping, X",
     JOYEFF_DAMPER,
     JOYEFF_AXES_XY,
     0,
     0,
     {},
     1,
     3,
     2,
     3},
    {EffectId::YDamper,
     "y_damper",
     "g_pYDamperEff",
     "damping, Y",
     JOYEFF_DAMPER,
     JOYEFF_AXES_XY,
     90,
     0,
     {},
     2,
     4,
     3,
     4},
    {EffectId::XInertia,
     "x_inertia",
     "g_pXInertiaEff",
     "inertia, X",
     JOYEFF_INERTIA,
     JOYEFF_AXES_XY,
     0,
     7000,
     {},
     3,
     5,
     4,
     5},
    {EffectId::YInertia,
     "y_inertia",
     "g_pYInertiaEff",
     "inertia, Y",
     JOYEFF_INERTIA,
     JOYEFF_AXES_XY,
     90,
     7000,
     {},
     4,
     6,
     5,
     6},
    {EffectId::XSpring,
     "x_spring",
     "g_pXSpringEff",
     "centring spring, X",
     JOYEFF_SPRING,
     JOYEFF_AXES_XY,
     0,
     0,
     {{EffectSetting::DeadBand, 0.0f, 1000, 6}},
     5,
     7,
     6,
     7},
    {EffectId::YSpring,
     "y_spring",
     "g_pYSpringEff",
     "centring spring, Y",
     JOYEFF_SPRING,
     JOYEFF_AXES_XY,
     90,
     0,
     {{EffectSetting::DeadBand, 0.0f, 1000, 7}},
     6,
     8,
     7,
     8},
    {EffectId::GearLock,
     "gear_lock",
     "g_pGearLockEff",
     "knock when the gear locks",
     JOYEFF_RAMPFORCE,
     DIJOFS_X,
     0,
     3000,
     {{EffectSetting::Duration, 0.3f, 0, 1}},
     8,
     kNotInOrder,
     9,
     9},
    {EffectId::RollAccel,
     "roll_push",
     "g_pRollAccelEff",
     "push from roll acceleration",
     JOYEFF_CONSTANTFORCE,
     DIJOFS_X,
     0,
     0,
     {},
     10,
     1,
     10,
     10},
    {EffectId::PitchAccel,
     "pitch_push",
     "g_pPitchAccelEff",
     "push from pitch acceleration",
     JOYEFF_CONSTANTFORCE,
     DIJOFS_Y,
     0,
     0,
     {},
     11,
     2,
     11,
     11},
    {EffectId::Buff,
     "buffet",
     "g_pBuffEff",
     "stall buffet",
     JOYEFF_SAWTOOTHUP,
     DIJOFS_X,
     0,
     0,
     {{EffectSetting::Period, 0.1f, 0, 4}},
     12,
     kNotInOrder,
     kNotInOrder,
     12},
};

inline constexpr int kStartUpSettingCount = 8;

constexpr const EffectRosterEntry& RosterEntry(EffectId id) {
    return kEffectRoster[static_cast<int>(id)];
}

// The roster's indices in the order of one of its position fields, and how
// many take part.
struct EffectOrder {
    std::array<int, kEffectCount> effects{};
    int count = 0;
};

constexpr EffectOrder OrderBy(int EffectRosterEntry::*position) {
    EffectOrder order;
    for (int p = 0; p < kEffectCount; ++p) {
        for (int e = 0; e < kEffectCount; ++e) {
            if (kEffectRoster[e].*position == p) {
                order.effects[order.count++] = e;
            }
        }
    }
    return order;
}

inline constexpr EffectOrder kCreationOrder = OrderBy(&EffectRosterEntry::creation);
inline constexpr EffectOrder kStartOrder = OrderBy(&EffectRosterEntry::start);
inline constexpr EffectOrder kSituationEndStopOrder = OrderBy(&EffectRosterEntry::situationEndStop);
inline constexpr EffectOrder kReleaseOrder = OrderBy(&EffectRosterEntry::release);

static_assert(kCreationOrder.count == kEffectCount && kReleaseOrder.count == kEffectCount,
              "every effect is created and released");
static_assert(kStartOrder.count == 9, "nine effects play from the start-up on");
static_assert(kSituationEndStopOrder.count == kEffectCount - 1, "all but the buffet stop");

// The start-up's settings in their sequence: which effect, and which of its
// steps.
struct EffectSettingRef {
    int effect = 0;
    int step = 0;
};

constexpr std::array<EffectSettingRef, kStartUpSettingCount> SettingSequence() {
    std::array<EffectSettingRef, kStartUpSettingCount> sequence{};
    for (int e = 0; e < kEffectCount; ++e) {
        for (int s = 0; s < 2; ++s) {
            const int position = kEffectRoster[e].settings[s].position;
            if (position >= 0 && position < kStartUpSettingCount) {
                sequence[position] = {e, s};
            }
        }
    }
    return sequence;
}

inline constexpr std::array<EffectSettingRef, kStartUpSettingCount> kStartUpSettings =
    SettingSequence();

constexpr bool RosterIndexedById() {
    for (int e = 0; e < kEffectCount; ++e) {
        if (static_cast<int>(kEffectRoster[e].id) != e) {
            return false;
        }
    }
    return true;
}
static_assert(RosterIndexedById(), "each entry stands at its id");

// The stick axis an effect pushes along: 'X' or 'Y'.
constexpr char StickAxisOf(const EffectRosterEntry& entry) {
    const bool alongY =
        entry.axes == DIJOFS_Y || (entry.axes == JOYEFF_AXES_XY && entry.direction == 90);
    return alongY ? 'Y' : 'X';
}
