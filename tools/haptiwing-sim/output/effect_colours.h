// The colour the report draws each effect in, on the static plots and the
// interactive charts alike.
#pragma once

#include "engine/effect_roster.h"

namespace hsim {

struct EffectColour {
    EffectId id;
    const char* colour;
};
inline constexpr EffectColour kEffectColours[] = {
    {EffectId::Taxi, "#8c564b"},      {EffectId::TouchDown, "#d62728"},
    {EffectId::GearMove, "#ff7f0e"},  {EffectId::XDamper, "#1f77b4"},
    {EffectId::YDamper, "#1f77b4"},   {EffectId::XInertia, "#5e60ce"},
    {EffectId::YInertia, "#5e60ce"},  {EffectId::XSpring, "#2ca02c"},
    {EffectId::YSpring, "#2ca02c"},   {EffectId::GearLock, "#e377c2"},
    {EffectId::RollAccel, "#9467bd"}, {EffectId::PitchAccel, "#17becf"},
    {EffectId::Buff, "#bcbd22"},
};
static_assert(OneEntryPerEffect(kEffectColours), "one colour per effect, at its id");

} // namespace hsim
