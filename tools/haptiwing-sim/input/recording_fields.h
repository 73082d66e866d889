// The fields of a recording's rows and header lines, each read exactly: bit
// patterns in fixed-width hex, names escaped byte for byte, the callbacks, the
// force-feedback state and the stick's refusals.
#pragma once

#include "input/recording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hsim {

// Where in a field's text a fault is (from 0) and what it is.
struct FieldFault {
    std::size_t offset = 0;
    std::string what;
};

// Exactly `digits` hex digits (either case), the most significant first.
bool ParseHexBits(const std::string& text, int digits, std::uint64_t& bits);
// The bytes of an escaped name, up to a \x00 (the host's terminator).
bool Unescape(const std::string& text, std::string& bytes, FieldFault& fault);
// end-situation and start-situation separated by ';', in order; empty: none.
bool ParseCallbacks(const std::string& text, std::vector<SituationCallback>& callbacks,
                    FieldFault& fault);
// RESULT:WORD, 8 hex digits each.
bool ParseForceFeedbackState(const std::string& text, std::int32_t& result, std::uint32_t& state,
                             FieldFault& fault);
// create:N=RESULT and start:N=RESULT separated by ';', in order; empty: none.
bool ParseRefusals(const std::string& text, std::vector<DeviceRefusal>& refusals,
                   FieldFault& fault);

} // namespace hsim
