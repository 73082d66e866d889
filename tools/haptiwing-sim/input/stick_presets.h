// The simulated joysticks the replay tool offers by name (--stick).
#pragma once

#include <string>
#include <vector>

namespace hsim {

struct StickPreset {
    const char* name;
    const char* description;
};

extern const char kDefaultStick[];

// Every preset, in the order --help lists them.
const std::vector<StickPreset>& StickPresets();

// Forgets the simulated DirectInput's joysticks, failures and record, then
// attaches the joysticks of preset `name` (one of StickPresets()).
void ConfigureStick(const std::string& name);

} // namespace hsim
