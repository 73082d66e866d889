// A fresh working directory for a test, with the plug-in's Modules/Pc folder,
// made current for the test's lifetime.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

class WorkDir {
public:
    WorkDir();
    ~WorkDir();

    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    // The directory as the platform reports it (GetCurrentDirectoryA's text).
    const std::string& directory() const { return directory_; }
    std::string logPath() const { return directory_ + "/Modules/Pc/Haptiwing.log"; }
    std::string iniPath() const { return directory_ + "/Modules/Pc/Haptiwing.ini"; }

    void WriteIni(const std::string& text) const;
    // The log's bytes; empty when there is no log file.
    std::string ReadLog() const;
    bool LogExists() const;

private:
    std::string root_;
    std::string previous_;
    std::string directory_;
};

// The whole file as bytes; empty if it does not exist.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Splits a log into its lines, each without its CR LF. A final part with no
// CR LF is returned as a line of its own ending in "<no CR LF>".
std::vector<std::string> LogLines(const std::string& bytes);

// The computer name as the platform gives it to the log header.
std::string ComputerName();

} // namespace testing_support
