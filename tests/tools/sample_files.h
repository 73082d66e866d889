// The project's sample files, read while the test program still runs in its
// build folder (a path into the source tree also works under Wine from there).
#pragma once

#include <string>

namespace tools_test {

// The bytes of samples/<relative> in the source tree; empty if missing.
std::string SampleFile(const std::string& relative);

} // namespace tools_test
