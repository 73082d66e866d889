// The folders a session runs in: a root of its own under the temporary
// folder, and below it the host's working directory, made afresh for each
// session with a chosen path length and with or without Modules/Pc. Both go
// when the session ends; a session that aborted leaves them to look at.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fuzzing {

class WorkFolder {
public:
    WorkFolder();

    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Makes the working directory (a path of about `length` characters;
    // short for 0) and makes it current.
    void Enter(std::size_t length, bool modulesFolder);
    // Back to the directory current before; the root is removed. Between
    // sessions the program's own relative paths (libFuzzer's corpus) mean
    // what they meant at start.
    void Leave();

    std::string iniPath() const { return directory_ + "/Modules/Pc/Haptiwing.ini"; }
    std::string logPath() const { return directory_ + "/Modules/Pc/Haptiwing.log"; }
    std::string recordingsFolder() const { return directory_ + "/Modules/Pc/Haptiwing-flights"; }
    // The recordings the plug-in wrote (the files of the recordings' folder
    // whose names have a recording's form).
    std::vector<std::string> Recordings() const;
    // Every file below the root but the INI, the log and the recordings.
    std::vector<std::string> StrayFiles() const;

private:
    std::string previous_;
    std::string root_;
    std::string directory_;
};

} // namespace fuzzing
