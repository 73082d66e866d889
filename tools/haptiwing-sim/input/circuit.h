// The built-in circuit: a flight round the field in a light retractable-gear
// aircraft, from the parking place back to it, flown by a small kinematic
// model so that every value changes smoothly and every platform computes the
// same numbers (only + - * / in IEEE double, no library maths).
#pragma once

#include "input/flight.h"

namespace hsim {

constexpr int kCircuitFramesPerSecond = 60;
// The aircraft the circuit is flown in; samples/Haptiwing.ini has its section.
extern const char kCircuitAircraft[];

// Taxi on asphalt and grass, take-off, gear up, climb, turns, slow flight near
// the stall with each flaps position, gear down, approach, touchdown, roll-out,
// a pause and the end of the situation (about six and a half minutes).
Flight BuildCircuit();

// Laps of the circuit, each from the holding point round to the roll-out,
// until the flight lasts at least `frames` frames; then the situation ends.
// Used for long replays (benchmarks).
Flight BuildLongFlight(std::size_t frames);

} // namespace hsim
