#include "tests/tools/sample_files.h"

#include "tests/common/work_dir.h"

#include <map>

namespace tools_test {

std::string SampleFile(const std::string& relative) {
    // Read once, before any test changes the current directory.
    static std::map<std::string, std::string> cache;
    const auto found = cache.find(relative);
    if (found != cache.end()) {
        return found->second;
    }
    const std::string bytes =
        testing_support::ReadFile(std::string(HAPTIWING_SOURCE_DIR) + "/samples/" + relative);
    cache[relative] = bytes;
    return bytes;
}

} // namespace tools_test
