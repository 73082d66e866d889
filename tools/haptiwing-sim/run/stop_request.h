// A stop asked for by the user: Ctrl+C (or Ctrl+Break, or closing the
// console on Windows) while a flight runs. The flight then ends as a host
// ends one, so that the plug-in releases the stick.
#pragma once

namespace hsim {

// While one lives, Ctrl+C asks for a stop instead of ending the program.
class StopOnInterrupt {
public:
    StopOnInterrupt();
    // Puts the previous handling back and forgets the request; a console
    // being closed may then go.
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
};

bool StopRequested();

} // namespace hsim
