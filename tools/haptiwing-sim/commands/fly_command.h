// haptiwing-sim fly, once its arguments are parsed.
#pragma once

#include "shared/exit_code.h"

#include <ostream>
#include <string>

namespace hsim {

struct FlyArguments {
    std::string flightFile; // empty: the built-in circuit
    std::string iniFile;    // empty: DefaultIniPath()
    std::string aircraft;   // empty: the circuit's aircraft
    std::string stick;
    bool stickGiven = false; // --stick was given (a recording names its own stick)
    std::string pluginPath;
    std::string outDir = "out";
    bool quiet = false;    // no summary
    bool realTime = false; // paced by the flight's own times (always with the system stick)
};

int RunFly(const FlyArguments& arguments, std::ostream& out, std::ostream& err);

// "12 min 3 s", to the nearest second.
std::string DurationText(double seconds);

// The folder of --out that receives the plug-in's recordings of a flight.
inline constexpr char kOutputRecordingsFolder[] = "recordings";

// Haptiwing.ini of the working directory (the release bundle's folder has
// one), else its samples/Haptiwing.ini (a source tree's), else that of the
// source tree this program was built from; empty when none exists.
std::string DefaultIniPath();

// The plug-in beside this program (a build's bin folder), else in the folder
// above it (the release bundle keeps the tool in tools/, the DLL at the top).
std::string DefaultPluginPath();

// The description of the flight files: tools/flight-format.txt of the release
// bundle, beside this program, else docs/flight-format.md of a source tree.
std::string FlightFormatDocument();

// A path as a user types it in the working directory: relative to it where
// it lies below it, with the system's separators.
std::string AsTyped(const std::string& path);

} // namespace hsim
