// The thirteen effects as the joystick must receive them from the start-up,
// and the orders in which the plug-in creates, starts, stops and releases
// them. Written out here, not read from the plug-in's roster: a slip in the
// roster (an axis, a kind, a place in an order) then shows as a difference
// between this table and what the simulated DirectInput recorded.
#pragma once

#include "engine/effect_roster.h"
#include "platform/win32.h"
#include "sim/dinput/simdi.h"

#include <cstddef>
#include <ostream>

namespace expected_effects {

struct ExpectedEffect {
    EffectId id;
    const char* name; // in test names: the global without "g_p" and "Eff"
    const GUID* kind;
    simdi::EffectFamily family;
    // The joystick axes it acts on, as data format offsets; a two-axis
    // effect also has a polar direction, in degrees (0 for the X effect of a
    // pair, 90 for the Y one), a one-axis effect none.
    DWORD axisCount;
    DWORD axes[2];
    LONG direction;
};

using E = EffectId;
using F = simdi::EffectFamily;

// In the order in which the plug-in constructs them.
inline constexpr ExpectedEffect kEffects[] = {
    {E::Taxi, "Taxi", &GUID_Sine, F::Periodic, 1, {DIJOFS_X}, 0},
    {E::TouchDown, "TouchDown", &GUID_RampForce, F::Ramp, 1, {DIJOFS_Y}, 0},
    {E::GearMove, "GearMove", &GUID_Sine, F::Periodic, 1, {DIJOFS_X}, 0},
    {E::XDamper, "XDamper", &GUID_Damper, F::Condition, 2, {DIJOFS_X, DIJOFS_Y}, 0},
    {E::YDamper, "YDamper", &GUID_Damper, F::Condition, 2, {DIJOFS_X, DIJOFS_Y}, 90},
    {E::XInertia, "XInertia", &GUID_Inertia, F::Condition, 2, {DIJOFS_X, DIJOFS_Y}, 0},
    {E::YInertia, "YInertia", &GUID_Inertia, F::Condition, 2, {DIJOFS_X, DIJOFS_Y}, 90},
    {E::XSpring, "XSpring", &GUID_Spring, F::Condition, 2, {DIJOFS_X, DIJOFS_Y}, 0},
    {E::YSpring, "YSpring", &GUID_Spring, F::Condition, 2, {DIJOFS_X, DIJOFS_Y}, 90},
    {E::GearLock, "GearLock", &GUID_RampForce, F::Ramp, 1, {DIJOFS_X}, 0},
    {E::RollAccel, "RollAccel", &GUID_ConstantForce, F::ConstantForce, 1, {DIJOFS_X}, 0},
    {E::PitchAccel, "PitchAccel", &GUID_ConstantForce, F::ConstantForce, 1, {DIJOFS_Y}, 0},
    {E::Buff, "Buff", &GUID_SawtoothUp, F::Periodic, 1, {DIJOFS_X}, 0},
};
inline constexpr std::size_t kCount = sizeof kEffects / sizeof kEffects[0];

// The row of `effect`; every effect has one.
constexpr const ExpectedEffect& Expected(EffectId effect) {
    std::size_t row = 0;
    while (row + 1 < kCount && kEffects[row].id != effect) {
        ++row;
    }
    return kEffects[row];
}

inline void PrintTo(const ExpectedEffect& effect, std::ostream* out) {
    *out << effect.name;
}

// The order in which they take the device's effect memory.
inline constexpr EffectId kCreationOrder[] = {
    E::Taxi,     E::XDamper,  E::YDamper,   E::XInertia,  E::YInertia,   E::XSpring, E::YSpring,
    E::GearMove, E::GearLock, E::TouchDown, E::RollAccel, E::PitchAccel, E::Buff,
};

// One parameter the start-up sends to one effect after the creations.
enum class Parameter { Magnitude, Duration, Period, StartDelay, DeadBand };

struct FirstParameter {
    EffectId effect;
    Parameter parameter;
    // A magnitude or dead band in device units, a time in microseconds.
    LONG value;
};

// Every parameter the start-up sends, in its order: first the magnitudes
// (none for the touchdown ramp, which keeps its creation's ramp until the
// first touchdown), then durations, periods, the start delay, dead bands.
inline constexpr FirstParameter kFirstParameters[] = {
    {E::Taxi, Parameter::Magnitude, 0},
    {E::GearMove, Parameter::Magnitude, 3000},
    {E::XDamper, Parameter::Magnitude, 0},
    {E::YDamper, Parameter::Magnitude, 0},
    {E::XInertia, Parameter::Magnitude, 7000},
    {E::YInertia, Parameter::Magnitude, 7000},
    {E::XSpring, Parameter::Magnitude, 0},
    {E::YSpring, Parameter::Magnitude, 0},
    {E::GearLock, Parameter::Magnitude, 3000},
    {E::RollAccel, Parameter::Magnitude, 0},
    {E::PitchAccel, Parameter::Magnitude, 0},
    {E::Buff, Parameter::Magnitude, 0},
    {E::TouchDown, Parameter::Duration, 600000},
    {E::GearLock, Parameter::Duration, 300000},
    {E::GearMove, Parameter::Period, 25000},
    // 0.08 s as a single-precision float lies just below 0.08.
    {E::Taxi, Parameter::Period, 79999},
    {E::Buff, Parameter::Period, 100000},
    {E::Taxi, Parameter::StartDelay, 500000},
    {E::XSpring, Parameter::DeadBand, 1000},
    {E::YSpring, Parameter::DeadBand, 1000},
};

// The nine continuous effects, started with INFINITE iterations.
inline constexpr EffectId kStartOrder[] = {
    E::Taxi,     E::RollAccel, E::PitchAccel, E::XDamper, E::YDamper,
    E::XInertia, E::YInertia,  E::XSpring,    E::YSpring,
};

// What the end of a situation stops, as far as it plays: all but the buffet.
inline constexpr EffectId kSituationEndStopOrder[] = {
    E::Taxi,    E::GearMove, E::XDamper,   E::YDamper,  E::XInertia,  E::YInertia,
    E::XSpring, E::YSpring,  E::TouchDown, E::GearLock, E::RollAccel, E::PitchAccel,
};

inline constexpr EffectId kReleaseOrder[] = {
    E::Taxi,    E::GearMove, E::TouchDown, E::XDamper,   E::YDamper,    E::XInertia, E::YInertia,
    E::XSpring, E::YSpring,  E::GearLock,  E::RollAccel, E::PitchAccel, E::Buff,
};

static_assert(kCount == 13 && sizeof kCreationOrder / sizeof(EffectId) == 13 &&
                  sizeof kReleaseOrder / sizeof(EffectId) == 13,
              "thirteen effects, each created and released");

} // namespace expected_effects
