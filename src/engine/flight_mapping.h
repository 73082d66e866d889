// The flight-to-force mapping: turns the current and previous flight records
// into starts, stops and magnitudes of the effect set, once per frame while
// the actuators count as on.
#pragma once

#include "platform/win32.h"

// The float nearest to -1/32767: scales rand()'s 0..32767 to 0..-1.
constexpr float kRandomScale = -1.0f / 32767.0f;

// Acts on the take-off, touchdown, gear and flaps events of this frame and
// sends the levels that changed enough. Needs the complete effect set.
void ApplyFlightChanges();
