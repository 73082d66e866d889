// haptiwing-sim compare A B --out DIR: two result folders of one flight drawn
// together in DIR/compare.html, and what changed per effect on the terminal.
#pragma once

#include <ostream>
#include <string>

namespace hsim {

struct CompareArguments {
    std::string folderA;
    std::string folderB;
    std::string outDir = "compare";
    bool quiet = false;
};

int RunCompare(const CompareArguments& arguments, std::ostream& out, std::ostream& err);

} // namespace hsim
