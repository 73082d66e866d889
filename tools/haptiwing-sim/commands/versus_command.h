// haptiwing-sim fly --ini A.ini --versus B.ini --out DIR: the flight flown
// with each INI, into DIR/a and DIR/b, and the two compared in
// DIR/compare.html.
#pragma once

#include "commands/fly_command.h"

#include <ostream>
#include <string>

namespace hsim {

int RunFlyVersus(const FlyArguments& arguments, const std::string& versusIni, std::ostream& out,
                 std::ostream& err);

} // namespace hsim
