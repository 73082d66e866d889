// --stick system: the plug-in flies on the system's own DirectInput and the
// pilot's own force-feedback joystick instead of a simulated one. The
// simulated DirectInput forwards to the system's and records every call with
// the real answer, so that events.csv holds what the real device said.
#pragma once

#include <string>

namespace hsim {

extern const char kSystemStick[];

// False, with the reason, where there is no system DirectInput to fly on
// (the native build).
bool SystemStickAvailable(std::string& why);

// Forwards the simulated DirectInput to the system's (after simdi::Reset).
// A force-feedback joystick may show up a moment after the program starts
// (as under Wine), so it waits up to `waitSeconds` for one before the flight;
// `found` names it, or is empty when there is none (the plug-in then finds
// none either and says so). False, with the reason, when the system's
// DirectInput cannot be loaded.
bool ConnectSystemStick(double waitSeconds, std::string& dinputPath, std::string& found,
                        std::string& error);

// True when this program runs under Wine (whose DirectInput sends some
// effects along other axes, docs/linux.md).
bool RunningUnderWine();

} // namespace hsim
