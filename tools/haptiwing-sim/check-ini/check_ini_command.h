// haptiwing-sim check-ini FILE, once its arguments are parsed.
#pragma once

#include "shared/exit_code.h"

#include <ostream>
#include <string>

namespace hsim {

int RunCheckIni(const std::string& file, std::ostream& out, std::ostream& err);

} // namespace hsim
