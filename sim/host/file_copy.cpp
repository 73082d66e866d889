#include "sim/host/file_copy.h"

#include <fstream>

namespace standin {

bool CopyFileBytes(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        return false;
    }
    // Streaming an empty file would set the output's failbit.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        out << in.rdbuf();
    }
    return static_cast<bool>(out);
}

} // namespace standin
