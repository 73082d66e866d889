// The command line of haptiwing-sim.
#pragma once

#include <ostream>

namespace hsim {

// Parses the arguments and runs the command; the result is the exit code
// (see ExitCode). Writes only to `out` and `err`.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace hsim
