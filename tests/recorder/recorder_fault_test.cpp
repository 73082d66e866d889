// Faults of the recorder never reach the forces: a folder that cannot be
// made, a folder too deep for the file's path, a file name already taken, an
// old recording that cannot be removed, a read-only folder, a disk that
// fills. Each writes one log line saying what failed and why, turns recording
// off for the load (but for the old recording, which only stays), and leaves
// every device call, message and other log line as with recording off.
#include "tests/recorder/recorder_fixture.h"

#include "platform/win32.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#endif

namespace recorder_test {
namespace {

using ::testing::MatchesRegex;

class RecorderFault : public RecorderFlight {
protected:
    // Flies with recording off, then on, and gives the recorder's own log
    // lines after checking that nothing else differs.
    std::vector<std::string> FaultLines(const FlightScript& flight = Circuit(), int keep = -1) {
        const Outcome off = Fly(Ini(0, keep), flight);
        const Outcome on = Fly(Ini(1, keep), flight);
        EXPECT_EQ(on.calls, off.calls);
        EXPECT_EQ(on.messages, off.messages);
        EXPECT_EQ(WithoutRecorderLines(on.log), off.log);
        return RecorderLines(on.log);
    }
};

TEST_F(RecorderFault, AFileInTheFoldersPlaceTurnsRecordingOff) {
    testing_support::WriteFile(FlightsFolder(), "not a folder");
    EXPECT_THAT(FaultLines(),
                ::testing::ElementsAre("***** recording off : cannot create the folder " +
                                       FlightsFolder() +
                                       " : a file stands in the folder's place (error 267)"));
    EXPECT_EQ(testing_support::ReadFile(FlightsFolder()), "not a folder");
}

TEST_F(RecorderFault, AFolderTooDeepForTheRecordingsPathTurnsRecordingOff) {
    // Deep enough that the file's path would pass 259 bytes, shallow enough
    // for the log's.
    std::filesystem::path deep = dir.directory();
    while (deep.string().size() < 180) {
        deep /= "deeper";
    }
    std::filesystem::create_directories(deep / "Modules" / "Pc");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(deep);
    testing_support::WriteFile((deep / "Modules/Pc/Haptiwing.ini").string(), Ini(1));
    {
        standin::PluginSession plugin(host);
        ASSERT_EQ(plugin.Start(), 1);
        FlyTheCircuit(plugin, host);
        plugin.Kill();
    }
    const std::vector<std::string> log = testing_support::LogLines(
        testing_support::ReadFile((deep / "Modules/Pc/Haptiwing.log").string()));
    std::filesystem::current_path(previous);
    EXPECT_THAT(
        RecorderLines(log),
        ::testing::ElementsAre(::testing::StartsWith(
            "***** recording off : the path is too long for recordings below " + dir.directory())));
    EXPECT_FALSE(std::filesystem::exists(deep / "Modules/Pc/Haptiwing-flights"));
}

// The recordings' names of the Cessna loaded at each millisecond from `from`
// to `to` (of one day).
std::vector<std::string> NamesLoadedBetween(const SYSTEMTIME& from, const SYSTEMTIME& to) {
    const auto millisecond = [](const SYSTEMTIME& t) {
        return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    };
    std::vector<std::string> names;
    for (int at = millisecond(from); at <= millisecond(to); ++at) {
        char name[64];
        std::snprintf(name, sizeof name, "%04u%02u%02u-%02d%02d%02d-%03d_Cessna_172.csv",
                      from.wYear, from.wMonth, from.wDay, at / 3600000, at / 60000 % 60,
                      at / 1000 % 60, at % 1000);
        names.push_back(name);
    }
    return names;
}

TEST_F(RecorderFault, ANameAlreadyTakenTurnsRecordingOffAndTheFileIsLeftAlone) {
    // Every name the load could give its recording is taken before its first
    // frame; enough recordings are kept that none of them is removed.
    constexpr int kKeep = 100000;
    const Outcome off = Fly(Ini(0, kKeep));
    std::filesystem::create_directories(FlightsFolder());
    SYSTEMTIME before;
    SYSTEMTIME after;
    GetLocalTime(&before);
    std::vector<std::string> taken;
    const Outcome on =
        Fly(Ini(1, kKeep), [&](standin::PluginSession& plugin, standin::StandInHost& host) {
            GetLocalTime(&after);
            taken = NamesLoadedBetween(before, after);
            for (const std::string& name : taken) {
                testing_support::WriteFile(FlightsFolder() + "/" + name, "another program's\n");
            }
            FlyTheCircuit(plugin, host);
        });
    if (after.wDay != before.wDay) {
        GTEST_SKIP() << "the load went past midnight";
    }
    EXPECT_EQ(on.calls, off.calls);
    EXPECT_EQ(on.messages, off.messages);
    EXPECT_EQ(WithoutRecorderLines(on.log), off.log);
    // The line names one of the names taken (Windows' gtest has no full
    // regular expressions).
    std::vector<std::string> refusals;
    for (const std::string& name : taken) {
        refusals.push_back("***** recording off : cannot create " + FlightsFolder() + "/" + name +
                           " : a file of that name exists (error 80)");
    }
    EXPECT_THAT(RecorderLines(on.log), ::testing::ElementsAre(::testing::AnyOfArray(refusals)));
    EXPECT_EQ(FolderNames(), taken);
    for (const std::string& name : taken) {
        EXPECT_EQ(testing_support::ReadFile(FlightsFolder() + "/" + name), "another program's\n");
    }
}

TEST_F(RecorderFault, AnOldRecordingThatCannotBeRemovedStaysAndIsSaidOnce) {
    // Two are kept: the oldest, read-only, cannot go; the one after it is not
    // removed in its stead, and the new recording starts beside both.
    std::filesystem::create_directories(FlightsFolder());
    const std::string oldest = FlightsFolder() + "/20000101-000000-000_Old.csv";
    const std::string older = FlightsFolder() + "/20000101-000000-001_Old.csv";
    testing_support::WriteFile(oldest, "oldest\n");
    testing_support::WriteFile(older, "older\n");
    namespace fs = std::filesystem;
    const fs::perms writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(oldest, writable, fs::perm_options::remove);
    const std::vector<std::string> lines = FaultLines(Circuit(), 2);
    fs::permissions(oldest, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_THAT(lines,
                ::testing::ElementsAre("***** recording : cannot remove the old recording " +
                                           oldest + " : access denied (error 5)",
                                       ::testing::StartsWith("===== recording the flight to ")));
    const std::vector<std::string> names = FolderNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "20000101-000000-000_Old.csv");
    EXPECT_EQ(names[1], "20000101-000000-001_Old.csv");
    EXPECT_EQ(testing_support::ReadFile(older), "older\n");
}

#ifdef __linux__
// Runs `check` in a child process with a mount namespace of its own, in which
// a small tmpfs (read-only when asked) stands in the recordings' folder. The
// child says what failed on the pipe; "skip: ..." when no namespace can be
// had here.
std::string InPrivateMount(const std::string& folder, bool readOnly, std::size_t bytes,
                           const std::function<std::string()>& check) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "skip: no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        bool own = ::unshare(CLONE_NEWNS) == 0;
        if (!own && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // As the same user inside: write the maps.
            testing_support::WriteFile("/proc/self/setgroups", "deny");
            testing_support::WriteFile("/proc/self/uid_map",
                                       std::to_string(uid) + " " + std::to_string(uid) + " 1");
            testing_support::WriteFile("/proc/self/gid_map",
                                       std::to_string(gid) + " " + std::to_string(gid) + " 1");
            own = true;
        }
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes);
        if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("recorder-test", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0,
                    options.c_str()) != 0) {
            result = std::string("skip: no private tmpfs here (") + std::strerror(errno) + ")";
        } else {
            result = check();
        }
        ::write(pipeEnds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char chunk[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        result.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return "the child process died";
    }
    return result;
}

class RecorderDiskFault : public RecorderFault {
protected:
    // In the child: the flight with recording off and on; "differs" when
    // anything but the recorder's lines changed, else those lines.
    std::string RecorderLinesOfBoth(int cruiseFrames) {
        const Outcome off = Fly(Ini(0), Circuit(cruiseFrames));
        const Outcome on = Fly(Ini(1), Circuit(cruiseFrames));
        if (on.calls != off.calls || on.messages != off.messages ||
            WithoutRecorderLines(on.log) != off.log) {
            return "differs: the flight changed with recording on";
        }
        std::string lines;
        for (const std::string& line : RecorderLines(on.log)) {
            lines += line + "\n";
        }
        return lines;
    }

    void Expect(bool readOnly, std::size_t bytes, int cruiseFrames, const std::string& pattern) {
        const std::string result = InPrivateMount(
            FlightsFolder(), readOnly, bytes, [&] { return RecorderLinesOfBoth(cruiseFrames); });
        if (result.rfind("skip: ", 0) == 0) {
            GTEST_SKIP() << result;
        }
        EXPECT_THAT(result, MatchesRegex(pattern));
    }
};

TEST_F(RecorderDiskFault, AReadOnlyFolderTurnsRecordingOff) {
    Expect(true, 64 * 1024, 20,
           "\\*\\*\\*\\*\\* recording off : cannot create " + RegexQuoted(FlightsFolder()) +
               "/[0-9]{8}-[0-9]{6}-[0-9]{3}_Cessna_172\\.csv : the disk is write-protected "
               "\\(error 19\\)\n");
}

TEST_F(RecorderDiskFault, ADiskThatFillsTurnsRecordingOff) {
    // 16 KiB hold the header and the rows up to the pause; the 400 frames of
    // cruise that the situation's end writes do not fit.
    Expect(false, 16 * 1024, 400,
           "===== recording the flight to " + RegexQuoted(FlightsFolder()) +
               "/[0-9]{8}-[0-9]{6}-[0-9]{3}_Cessna_172\\.csv\n"
               "\\*\\*\\*\\*\\* recording off : cannot write " +
               RegexQuoted(FlightsFolder()) +
               "/[0-9]{8}-[0-9]{6}-[0-9]{3}_Cessna_172\\.csv : the disk is full \\(error 112\\)\n");
}
#else
TEST_F(RecorderFault, AReadOnlyFolderAndAFillingDiskNeedAPrivateMount) {
    GTEST_SKIP() << "a private tmpfs needs Linux mount namespaces; the native suite tests these";
}
#endif

} // namespace
} // namespace recorder_test
