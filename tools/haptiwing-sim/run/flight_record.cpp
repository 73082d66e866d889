#include "run/flight_record.h"

namespace hsim {

const EffectName kEffectNames[kEffectCount] = {
    {"taxi", "g_pTaxiEff", "rumble while taxiing"},
    {"touchdown", "g_pTouchDownEff", "jolt at touchdown"},
    {"gear_move", "g_pGearMoveEff", "shake while the gear moves"},
    {"x_damper", "g_pXDamperEff", "damping, X"},
    {"y_damper", "g_pYDamperEff", "damping, Y"},
    {"x_inertia", "g_pXInertiaEff", "inertia, X"},
    {"y_inertia", "g_pYInertiaEff", "inertia, Y"},
    {"x_spring", "g_pXSpringEff", "centring spring, X"},
    {"y_spring", "g_pYSpringEff", "centring spring, Y"},
    {"gear_lock", "g_pGearLockEff", "knock when the gear locks"},
    {"roll_push", "g_pRollAccelEff", "push from roll acceleration"},
    {"pitch_push", "g_pPitchAccelEff", "push from pitch acceleration"},
    {"buffet", "g_pBuffEff", "stall buffet"},
};

} // namespace hsim
