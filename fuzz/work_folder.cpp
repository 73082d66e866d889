/*
 * Builds and removes the directory tree of one session and lists what was written into it. Enter
 * pads a path below root_ to the wanted length, makes it current and stores it in directory_, from
 * which the INI, log and recordings paths derive. Recordings and StrayFiles sort files by those
 * paths, so they belong between Enter and Leave.
 */
#include "fuzz/work_folder.h"

#include <unistd.h>

#include <filesystem>
#include <regex>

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
    // Takes any number: 600 stays 600, 601 wraps to 0.
    length %= kLongestDirectory + 1;
    fs::path directory = fs::path(root_) / "w";
    while (directory.string().size() + 1 < length) {
        // Each round adds a separator and at most 200 letters. From 30 characters to 300, 269 are
        // missing, so 200 go in and make 231; the next round adds 68 and ends at 300.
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
    // Moves out first, or the process would be left standing in a deleted directory.
    fs::current_path(previous_);
    fs::remove_all(root_);
}

namespace {

bool HasARecordingsName(const fs::path& path) {
    static const std::regex kName("[0-9]{8}-[0-9]{6}-[0-9]{3}_[A-Za-z0-9_-]{1,40}\\.csv");
    return std::regex_match(path.filename().string(), kName);
}

} // namespace

std::vector<std::string> WorkFolder::Recordings() const {
    std::vector<std::string> recordings;
    // With an error code, a recordings folder that was not created gives an empty list instead of
    // an exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(recordingsFolder(), error)) {
        if (!entry.is_directory() && HasARecordingsName(entry.path())) {
            recordings.push_back(entry.path().string());
        }
    }
    return recordings;
}

std::vector<std::string> WorkFolder::StrayFiles() const {
    std::vector<std::string> stray;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
        if (entry.is_directory()) {
            continue;
        }
        const std::string path = entry.path().string();
        const bool recording = entry.path().parent_path().string() == recordingsFolder() &&
                               HasARecordingsName(entry.path());
        if (path != iniPath() && path != logPath() && !recording) {
            stray.push_back(path);
        }
    }
    return stray;
}

} // namespace fuzzing
