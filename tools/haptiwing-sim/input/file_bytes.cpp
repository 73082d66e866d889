#include "input/file_bytes.h"

#include <fstream>
#include <sstream>

namespace hsim {

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    bytes = text.str();
    return true;
}

} // namespace hsim
