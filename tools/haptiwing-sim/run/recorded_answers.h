// A recording given back: the stand-in host set to answer a recorded frame
// exactly as the recorded host did, the simulated stick shaped as the
// recorded one and scripted to give its answers.
#pragma once

#include "input/recording.h"
#include "sim/dinput/simdi.h"
#include "sim/host/flight_state.h"

namespace hsim {

// The host's answers of `frame`, onto the state the stand-in host's slots
// answer from; the stick's (its force-feedback state, its refusals) scripted
// on the simulated DirectInput for the frame.
void GiveRecordedAnswers(const RecordedFrame& frame, standin::FlightState& state);

// The simulated stick shaped as the recorded one: its product name and the
// actuated axes the plug-in counted. False when no stick was connected.
bool RecordedStick(const RecordingHeader& header, simdi::Joystick& stick);

} // namespace hsim
