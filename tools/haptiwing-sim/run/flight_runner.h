// Flies a flight through the real plug-in: prepares a working directory with
// the INI file where the plug-in looks for it, loads a fresh copy of the
// plug-in into the stand-in host with the chosen simulated joystick, calls
// DLLIdle once per frame with the flight's values and records what the
// joystick holds after each frame.
#pragma once

#include "input/flight.h"
#include "input/flight_source.h"
#include "run/frame_pacer.h"
#include "shared/flight_record.h"
#include "shared/flight_sink.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hsim {

struct FlyOptions {
    std::string iniPath;    // copied to <workDir>/Modules/Pc/Haptiwing.ini
    std::string aircraft;   // the name the host gives the user aircraft
    std::string stick;      // a stick preset
    std::string pluginPath; // empty: the plug-in built beside this program
    std::string workDir;    // the host's current directory during the flight, which it fills
    // Off, only the effect levels are recorded (no device calls, no log).
    bool recordCalls = true;
    // Sets up the DirectInput the plug-in flies on, after simdi::Reset;
    // false, with the reason, when it cannot. Empty: the stick preset.
    std::function<bool(std::string& error)> connectStick;
    // Holds each frame back until its time; null: as fast as it goes.
    FramePacer* pacer = nullptr;
    // Ends the flight after the start-up frame when the plug-in opened no
    // joystick (with nothing to feel, a real-time flight would only wait).
    bool stopWithoutJoystick = false;
};

// However the flight ends, the plug-in has ended its situation and been
// unloaded by the time FlyFlight returns.
struct FlyResult {
    bool ok = false;
    std::string error;
    FlightRecord record;
    std::size_t framesFlown = 0;
    bool stopped = false;    // a stop was asked for (Ctrl+C) before the last frame
    bool noJoystick = false; // ended after the start-up, see stopWithoutJoystick
    // The recordings the plug-in wrote in the working folder (with
    // RecordFlights=1), there until the folder is removed.
    std::vector<std::filesystem::path> recordings;
};

// The folder below Modules/Pc where the plug-in writes its recordings.
inline constexpr char kRecordingsFolder[] = "Haptiwing-flights";

// Sends what the flight does to `sink` as it goes; the result's record names
// the flight, aircraft, stick and INI file and holds nothing else.
FlyResult FlyFlight(FlightSource& flight, const FlyOptions& options, FlightSink& sink);
FlyResult FlyFlight(const Flight& flight, const FlyOptions& options, FlightSink& sink);

// The whole record in memory, for flights short enough to keep.
FlyResult FlyFlight(const Flight& flight, const FlyOptions& options);

} // namespace hsim
