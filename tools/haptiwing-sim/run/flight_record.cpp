/*
 * Holds one constant table that names each effect, with a short description and its axis.
 */
#include "run/flight_record.h"

namespace hsim {

// Entries are found by position, from 0 for taxi to 12 for buffet, so order matters. Were
// kEffectCount larger than this list, the compiler would silently zero the remaining entries; were
// it smaller, the table would not compile.
const EffectName kEffectNames[kEffectCount] = {
    {"taxi", "g_pTaxiEff", "rumble while taxiing", 'X'},
    {"touchdown", "g_pTouchDownEff", "jolt at touchdown", 'Y'},
    {"gear_move", "g_pGearMoveEff", "shake while the gear moves", 'X'},
    {"x_damper", "g_pXDamperEff", "damping, X", 'X'},
    {"y_damper", "g_pYDamperEff", "damping, Y", 'Y'},
    {"x_inertia", "g_pXInertiaEff", "inertia, X", 'X'},
    {"y_inertia", "g_pYInertiaEff", "inertia, Y", 'Y'},
    {"x_spring", "g_pXSpringEff", "centring spring, X", 'X'},
    {"y_spring", "g_pYSpringEff", "centring spring, Y", 'Y'},
    {"gear_lock", "g_pGearLockEff", "knock when the gear locks", 'X'},
    {"roll_push", "g_pRollAccelEff", "push from roll acceleration", 'X'},
    {"pitch_push", "g_pPitchAccelEff", "push from pitch acceleration", 'Y'},
    {"buffet", "g_pBuffEff", "stall buffet", 'X'},
};

} // namespace hsim
