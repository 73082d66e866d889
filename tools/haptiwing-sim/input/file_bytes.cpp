/*
 * Loads a file in binary mode through a string buffer, and looks at the path afresh when the
 * caller wants words for a failure.
 */
#include "input/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace hsim {

bool ReadFileBytes(const fs::path& path, std::string& bytes) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    // An empty file inserts nothing and sets failbit on `text`, which is not tested: the result is
    // true with empty bytes.
    text << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    bytes = text.str();
    return true;
}

std::string UnreadableReason(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return "no such file";
    }
    if (status.type() == fs::file_type::directory) {
        return "it is a folder";
    }
    // Cleared so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return errno != 0 ? std::strerror(errno) : "it cannot be opened";
    }
    return "it cannot be read";
}

} // namespace hsim
