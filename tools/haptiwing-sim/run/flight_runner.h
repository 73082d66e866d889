// Flies a flight through the real plug-in: prepares a working directory with
// the INI file where the plug-in looks for it, loads a fresh copy of the
// plug-in into the stand-in host with the chosen simulated joystick, calls
// DLLIdle once per frame with the flight's values and records what the
// joystick holds after each frame.
#pragma once

#include "input/flight.h"
#include "run/flight_record.h"
#include "run/flight_sink.h"

#include <string>

namespace hsim {

struct FlyOptions {
    std::string iniPath;    // copied to <workDir>/Modules/Pc/Haptiwing.ini
    std::string aircraft;   // the name the host gives the user aircraft
    std::string stick;      // a stick preset
    std::string pluginPath; // empty: the plug-in built beside this program
    std::string workDir;    // the host's current directory during the flight, which it fills
    // Off, only the effect levels are recorded (no device calls, no log).
    bool recordCalls = true;
};

struct FlyResult {
    bool ok = false;
    std::string error;
    FlightRecord record;
};

// Sends what the flight does to `sink` as it goes; the result's record names
// the flight, aircraft, stick and INI file and holds nothing else.
FlyResult FlyFlight(const Flight& flight, const FlyOptions& options, FlightSink& sink);

// The whole record in memory, for flights short enough to keep.
FlyResult FlyFlight(const Flight& flight, const FlyOptions& options);

} // namespace hsim
