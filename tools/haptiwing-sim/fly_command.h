// The two commands of haptiwing-sim, once their arguments are parsed.
#pragma once

#include <ostream>
#include <string>

namespace hsim {

// Exit codes of the program.
enum ExitCode : int {
    kExitOk = 0,
    kExitWarnings = 1,  // check-ini found something to warn about
    kExitUsage = 2,     // the command line is wrong
    kExitBadInput = 3,  // a flight or INI file cannot be read or is malformed
    kExitRunFailed = 4, // the plug-in could not be loaded or a file not written
};

struct FlyArguments {
    std::string flightFile; // empty: the built-in circuit
    std::string iniFile;    // empty: samples/Haptiwing.ini
    std::string aircraft;   // empty: the circuit's aircraft
    std::string stick;
    std::string pluginPath;
    std::string outDir = "out";
    bool quiet = false; // no summary
};

int RunFly(const FlyArguments& arguments, std::ostream& out, std::ostream& err);
int RunCheckIni(const std::string& file, std::ostream& out, std::ostream& err);

// samples/Haptiwing.ini of the working directory, else of the source tree
// this program was built from; empty when neither exists.
std::string DefaultIniPath();

} // namespace hsim
