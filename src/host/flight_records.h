// What the plug-in last learned about the user aircraft: its reference at the
// host, the continuous values and the discrete state of one frame, each kept
// as the current frame's copy and the previous one. Plain data, written and
// read in place by the profile load, the start-up, the frame update and the
// mapping.
#pragma once

#include "host/host_api.h"

#include <cstddef>
#include <cstdint>

// The continuous flight values of one frame.
struct FlightSample {
    float fAirSpeed;        // as HostGetObjectSpeed writes it
    float fVerticalSpeed;   // as HostGetObjectVerticalSpeed writes it
    double dOrientation[3]; // as HostGetObjectOrientation writes them: 0 pitch, 2 roll
    double dRollAccel;      // change of element 2 over the elapsed frame time
    double dPitchAccel;     // change of element 0 over the elapsed frame time
};
static_assert(offsetof(FlightSample, dOrientation) == 8, "orientation follows the two floats");
static_assert(sizeof(FlightSample) == 48, "two floats and five doubles");

// The discrete state of one frame, each a 32-bit integer so that the host's
// flag slots can write straight into it.
struct FlightFlags {
    std::int32_t bAirborne;      // 1 unless the host reports the aircraft on the ground
    std::int32_t bGearUp;        // nonzero: gear up
    std::int32_t bGearDown;      // nonzero: gear down; both clear: moving
    std::int32_t nFlapsPosition; // signed flaps position
};
static_assert(sizeof(FlightFlags) == 16, "four 32-bit integers");

// The user aircraft's reference; passed to every per-object host slot.
extern HostObjectRef g_UserAircraft;
// This frame's values and those of the previous sampled frame.
extern FlightSample g_CurSample;
extern FlightSample g_PrevSample;
// This frame's flags and the flags as they were when the mapping last ran.
extern FlightFlags g_CurFlags;
extern FlightFlags g_PrevFlags;
