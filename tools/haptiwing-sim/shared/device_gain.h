// The device gain's property as the simulated DirectInput numbers it
// (DIPROP_FFGAIN), and how events.csv writes a SetProperty call's details:
// "property 7 data 3000".
#pragma once

#include <cstdint>

namespace hsim {

inline constexpr std::uintptr_t kGainProperty = 7;
inline constexpr const char kGainDetailsPrefix[] = "property 7 data ";

} // namespace hsim
