// The exit status of haptiwing-sim.
#pragma once

namespace hsim {

enum ExitCode : int {
    kExitOk = 0,
    kExitWarnings = 1,    // check-ini found something to warn about
    kExitUsage = 2,       // the command line is wrong
    kExitBadInput = 3,    // a flight or INI file cannot be read or is malformed
    kExitRunFailed = 4,   // the plug-in could not be loaded or a file not written, or the
                          // system's DirectInput (--stick system) offered no joystick
    kExitStopped = 5,     // stopped by Ctrl+C; the files hold the frames flown
    kExitStickFailed = 6, // the stick stopped answering mid-flight or its effect memory was
                          // full (the summary's headline says which); the files are written
};

} // namespace hsim
