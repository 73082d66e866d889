/*
 * Gives a test its own current directory below the system's temporary folder, with helpers that
 * read and write files byte for byte. The constructor remembers the old directory, creates the new
 * one and enters it; the destructor goes back and deletes it. The current directory belongs to the
 * whole process, so nested objects must be destroyed in reverse order.
 */
#include "tests/common/work_dir.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace testing_support {

namespace {

std::string CurrentDirectory() {
#ifdef _WIN32
    char buffer[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
#else
    return fs::current_path().string();
#endif
}

std::string UniqueName() {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    return "haptiwing-test-" + std::to_string(process) + "-" + std::to_string(counter++);
}

} // namespace

WorkDir::WorkDir() : previous_(fs::current_path().string()) {
    // A folder left by an earlier program of the same process id (one it
    // could not remove, as a path too long for Windows) is not fresh.
    do {
        root_ = (fs::temp_directory_path() / UniqueName()).string();
    } while (fs::exists(root_));
    fs::create_directories(fs::path(root_) / "Modules" / "Pc");
    fs::current_path(root_);
    // Read after the change, so that the log and INI paths begin with the platform's spelling of
    // the folder, which may differ from root_.
    directory_ = CurrentDirectory();
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    // Leaves the folder first, because Windows does not delete a process's current directory. The
    // error code keeps a failure from throwing out of the destructor.
    fs::current_path(previous_, ignored);
    fs::remove_all(root_, ignored);
}

void WorkDir::WriteIni(const std::string& text) const {
    WriteFile(iniPath(), text);
}

std::string WorkDir::ReadLog() const {
    return ReadFile(logPath());
}

bool WorkDir::LogExists() const {
    return fs::exists(logPath());
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> LogLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string ComputerName() {
    char name[260] = {};
#ifdef _WIN32
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);
#else
    // One byte less than the buffer keeps a final zero, as a cut name may come back unterminated.
    gethostname(name, sizeof name - 1);
#endif
    return name;
}

} // namespace testing_support
