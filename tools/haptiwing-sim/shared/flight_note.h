// Something from outside the device that explains what the stick felt: a
// warning about the INI file that bears on the flight, an option or a missing
// key that switches an effect off, a value that makes a force clip. The fly
// command gathers them from the INI file; the report and the summary show
// each beside the effects it explains.
#pragma once

#include <cstdint>
#include <string>

namespace hsim {

struct FlightNote {
    std::string text;          // in full: "UseBuffetingEffect is 0 (line 4): ..."
    std::string brief;         // the few words a plot's lane has room for; may be empty
    std::uint16_t effects = 0; // bit i: explains effect i (kEffectRoster); 0: the whole flight
    bool Explains(int effect) const { return (effects >> effect & 1u) != 0; }
};

} // namespace hsim
