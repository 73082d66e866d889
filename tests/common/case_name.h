// Table-driven tests name and print each case by its row's `name`.
#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace testing_support {

// Names a parameterised case after its row:
// INSTANTIATE_TEST_SUITE_P(Rows, Suite, ::testing::ValuesIn(kRows), CaseName());
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

// Prints a row by its name, as failure messages show the case. A test file
// whose rows live in its own namespace brings it in there with
// `using testing_support::operator<<;`.
template <typename Case, typename = decltype(std::string(std::declval<const Case&>().name))>
std::ostream& operator<<(std::ostream& out, const Case& row) {
    return out << row.name;
}

} // namespace testing_support
