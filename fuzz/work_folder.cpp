#include "fuzz/work_folder.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

// The longest directory path made: past 260 the plug-in composes no paths.
constexpr std::size_t kLongestDirectory = 600;
constexpr std::size_t kLongestComponent = 200;

} // namespace

WorkFolder::WorkFolder()
    : previous_(fs::current_path().string()),
      root_((fs::temp_directory_path() / ("haptiwing-fuzz-" + std::to_string(getpid()))).string()) {
}

void WorkFolder::Enter(std::size_t length, bool modulesFolder) {
    length %= kLongestDirectory + 1;
    fs::path directory = fs::path(root_) / "w";
    while (directory.string().size() + 1 < length) {
        const std::size_t missing = length - directory.string().size() - 1;
        directory /= std::string(missing < kLongestComponent ? missing : kLongestComponent, 'd');
    }
    fs::create_directories(directory);
    if (modulesFolder) {
        fs::create_directories(directory / "Modules" / "Pc");
    }
    fs::current_path(directory);
    directory_ = fs::current_path().string();
}

void WorkFolder::Leave() {
    fs::current_path(previous_);
    fs::remove_all(root_);
}

std::vector<std::string> WorkFolder::StrayFiles() const {
    std::vector<std::string> stray;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
        if (entry.is_directory()) {
            continue;
        }
        const std::string path = entry.path().string();
        if (path != iniPath() && path != logPath()) {
            stray.push_back(path);
        }
    }
    return stray;
}

} // namespace fuzzing
