// The names of the results a DirectInput call can give, for people reading
// a replay: "DIERR_DEVICEFULL" rather than 0x80040201.
#pragma once

#include <cstdint>
#include <string>

namespace hsim {

// The name of an HRESULT, or nullptr for a value without one here.
const char* ResultName(std::int32_t result);

// "0x80040201"
std::string ResultHex(std::int32_t result);

// "DIERR_DEVICEFULL"; the hex for a value without a name.
std::string ResultNameOrHex(std::int32_t result);

} // namespace hsim
