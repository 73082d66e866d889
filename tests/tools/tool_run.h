// haptiwing-sim's command line run in-process, as a pilot types it.
#pragma once

#include "cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace tools_test {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// `argv` borrows the characters of `arguments`, which outlive the call. The program's name goes
// first, as in a real command line, and output and errors are captured apart.
inline ToolRun RunTool(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"haptiwing-sim"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = hsim::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

} // namespace tools_test
