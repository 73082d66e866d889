// haptiwing-sim fly, once its arguments are parsed.
#pragma once

#include "shared/exit_code.h"

#include <ostream>
#include <string>

namespace hsim {

struct FlyArguments {
    std::string flightFile; // empty: the built-in circuit
    std::string iniFile;    // empty: samples/Haptiwing.ini
    std::string aircraft;   // empty: the circuit's aircraft
    std::string stick;
    std::string pluginPath;
    std::string outDir = "out";
    bool quiet = false;    // no summary
    bool realTime = false; // paced by the flight's own times (always with the system stick)
};

int RunFly(const FlyArguments& arguments, std::ostream& out, std::ostream& err);

// samples/Haptiwing.ini of the working directory, else of the source tree
// this program was built from; empty when neither exists.
std::string DefaultIniPath();

// The plug-in beside this program (a build's bin folder), else in the folder
// above it (the release bundle keeps the tool in tools/, the DLL at the top).
std::string DefaultPluginPath();

} // namespace hsim
