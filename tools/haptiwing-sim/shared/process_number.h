// This process's number, which keeps the names of the tool's temporary files
// and folders apart from those of another run at the same time.
#pragma once

#include <string>

namespace hsim {

std::string ProcessNumber();

} // namespace hsim
