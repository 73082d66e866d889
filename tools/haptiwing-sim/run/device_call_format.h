// A device call of the simulated DirectInput as one row of events.csv: the
// method, the object, the effect it concerns and what was asked of it, in
// words and numbers that are the same on every platform.
#pragma once

#include "shared/flight_record.h"
#include "sim/dinput/simdi.h"

#include <string>

namespace hsim {

// `effect` is the index of the plug-in's effect the call concerns
// (kEffectRoster), or -1.
DeviceCallRecord FormatDeviceCall(const simdi::Call& call, int effect, std::size_t frame,
                                  const char* stage);

} // namespace hsim
