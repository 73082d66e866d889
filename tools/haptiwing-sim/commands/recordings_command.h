// haptiwing-sim recordings [FOLDER]: the plug-in's recordings found in a
// folder, one line each.
#pragma once

#include "shared/exit_code.h"

#include <ostream>
#include <string>

namespace hsim {

// `folder` empty: Modules/Pc/Haptiwing-flights below the current directory
// (a simulator's folder) when it is there, else out/recordings.
int RunRecordings(const std::string& folder, std::ostream& out, std::ostream& err);

} // namespace hsim
