// A folder of the tool's own below the system's temporary folder, for the
// plug-in to run in as in a simulator's folder: made fresh (never one that
// was there before), and removed with all it holds when done.
#pragma once

#include <filesystem>
#include <string>

namespace hsim {

class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Empty when no folder could be made; error() says why.
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};

} // namespace hsim
