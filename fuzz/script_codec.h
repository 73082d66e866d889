// Scripts to bytes and back. The fuzzer's input is a script serialised
// field by field; any bytes decode to some script (a missing byte reads as 0,
// a count or choice out of range wraps), and the seed writer encodes scripts
// built from the sample flights and INI into inputs.
#pragma once

#include "fuzz/script.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

Script DecodeScript(const std::uint8_t* data, std::size_t size);
std::string EncodeScript(const Script& script);

} // namespace fuzzing
