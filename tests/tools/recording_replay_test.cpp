// A recording flown by haptiwing-sim fly, run in-process: the plug-in gets
// exactly the recorded host's answers and callbacks, the simulated stick is
// shaped as the recorded one and gives back its recorded answers; a cut
// recording flies its whole rows. And the round trip: a flight flown with
// RecordFlights=1 leaves a recording whose replay makes the same device calls,
// the same trace and the same log.
#include "cli.h"
#include "engine/effect_roster.h"
#include "shared/exit_code.h"
#include "tests/common/work_dir.h"
#include "tests/tools/recording_files.h"
#include "tests/tools/sample_files.h"
#include "tests/tools/tool_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::ReadFile;
using testing_support::WriteFile;
using tools_test::FirstRecordingRow;
using tools_test::RecordingColumnLine;
using tools_test::RecordingHeader;
using tools_test::RecordingRow;
using tools_test::RunTool;
using tools_test::ToolRun;

namespace {

const std::string kSampleIni = tools_test::SampleFile("Haptiwing.ini");

// The sample INI with `lines` added to its options section.
std::string IniWithOptions(const std::string& lines) {
    const std::string section = "[Haptiwing options]\n";
    std::string ini = kSampleIni;
    const std::size_t at = ini.find(section);
    return at == std::string::npos ? ini : ini.insert(at + section.size(), lines);
}

// The name of the effect created n-th (from 1).
std::string CreatedEffect(int n) {
    return kEffectRoster[static_cast<int>(kCreationOrder[n - 1])].name;
}

class RecordingReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(kSampleIni.empty());
        WriteFile("pilot.ini", kSampleIni);
        WriteFile("polling.ini", IniWithOptions("UseJoystickState=1\n"));
    }

    // Flies `recording` (written to flight.csv) into `out`.
    ToolRun Fly(const std::string& recording, const std::string& ini = "pilot.ini",
                const std::string& out = "out") {
        WriteFile("flight.csv", recording);
        return RunTool({"fly", "flight.csv", "--ini", ini, "--out", out, "--quiet"});
    }

    testing_support::WorkDir dir;
};

TEST_F(RecordingReplay, TheStickGivesBackTheRecordedRefusals) {
    const std::string recording =
        RecordingHeader("Cessna 172", "Simulated Force Stick") + RecordingColumnLine() +
        FirstRecordingRow("Cessna 172", {{"device", "create:3=80040201;start:1=80004005"}}) +
        RecordingRow({{"frame_time", "3d4ccccd"}}) + "#!end end-situation\n";
    const ToolRun run = Fly(recording);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string events = ReadFile("out/events.csv");
    EXPECT_THAT(events, HasSubstr("IDirectInputDevice8A::CreateEffect,2," + CreatedEffect(3) +
                                  ",0x80040201 DIERR_DEVICEFULL"));
    EXPECT_THAT(events, HasSubstr("IDirectInputEffect::Start,3," + CreatedEffect(1) +
                                  ",0x80004005 E_FAIL"));
    // Only those: the next creation went through.
    EXPECT_THAT(events, Not(HasSubstr("CreateEffect,2," + CreatedEffect(4) + ",0x8")));
}

TEST_F(RecordingReplay, TheStickGivesBackTheRecordedForceFeedbackStates) {
    const std::string off = "00000560"; // powered, switches on, actuators off
    const std::string on = "00000550";
    const std::string recording =
        RecordingHeader("Cessna 172", "Simulated Force Stick") + RecordingColumnLine() +
        FirstRecordingRow("Cessna 172", {{"ff_state", "00000000:" + off}}) +
        RecordingRow({{"frame_time", "3fc00000"}, {"ff_state", "00000000:" + on}}) +
        RecordingRow({{"frame_time", "3fc00000"}, {"ff_state", "00000000:" + off}}) +
        "#!end end-situation\n";
    const ToolRun run = Fly(recording, "polling.ini");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile("out/messages.txt"),
              "frame 1, t = 0.050 s, for 3 s: Vyro_Haptiwing initialised : Simulated Force "
              "Stick\n"
              "frame 2, t = 1.550 s, for 1 s: Force Feedback : Actuators ON\n"
              "frame 3, t = 3.050 s, for 1 s: Vyro_Haptiwing : Actuators OFF\n");
}

TEST_F(RecordingReplay, TheStickIsShapedAsTheRecordedOne) {
    const std::string recording = RecordingHeader("Cessna 172", "My Stick, 1 axis", 1) +
                                  RecordingColumnLine() + FirstRecordingRow("Cessna 172") +
                                  "#!end end-situation\n";
    const ToolRun run = Fly(recording);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(ReadFile("out/messages.txt"),
                HasSubstr("Vyro_Haptiwing initialised : My Stick, 1 axis"));
    EXPECT_THAT(ReadFile("out/Haptiwing.log"), HasSubstr("**** g_dwNumForceFeedbackAxis < 2 !"));

    const std::string noStick = RecordingHeader("Cessna 172", "") + RecordingColumnLine() +
                                FirstRecordingRow("Cessna 172") + "#!end end-situation\n";
    ASSERT_EQ(Fly(noStick).code, 0);
    const std::string events = ReadFile("out/events.csv");
    EXPECT_THAT(events, HasSubstr("EnumDevices"));
    EXPECT_THAT(events, Not(HasSubstr("CreateDevice")));
}

TEST_F(RecordingReplay, TheHostAnswersExactlyAsRecorded) {
    // A name that fills the host's 64 bytes came without a terminator: the
    // plug-in keeps 63. The situation runs while the host says so, whatever
    // nonzero value it gives.
    const std::string longName(64, 'W');
    const std::string recording =
        RecordingHeader(longName, "Simulated Force Stick") + RecordingColumnLine() +
        FirstRecordingRow(longName, {{"event", ""}, {"situation_active", "5"}}) +
        RecordingRow({{"frame_time", "7fc00000"}, {"event", "start-situation"}}) +
        RecordingRow({{"frame_time", "ff800000"}, {"situation_active", "0"}}) +
        RecordingRow({{"frame_time", "80000000"}, {"situation_active", "-1"}}) +
        "#!end end-situation;start-situation\n";
    const ToolRun run = Fly(recording);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string log = ReadFile("out/Haptiwing.log");
    EXPECT_THAT(log, HasSubstr(std::string(63, 'W') + "\r\n"));
    EXPECT_THAT(log, Not(HasSubstr(std::string(64, 'W'))));
    const std::string events = ReadFile("out/events.csv");
    // The device paused while the situation was not active, resumed at -1.
    EXPECT_THAT(events,
                HasSubstr("\n3,0.0500,frame,IDirectInputDevice8A::SendForceFeedbackCommand"));
    EXPECT_THAT(events,
                HasSubstr("\n4,0.0500,frame,IDirectInputDevice8A::SendForceFeedbackCommand"));
    // The end's callbacks as recorded: ended, started, then the unload.
    EXPECT_THAT(events, HasSubstr("\n4,0.0500,end-situation,IDirectInputEffect::Stop"));
    const std::string trace = ReadFile("out/trace.csv");
    EXPECT_THAT(trace, HasSubstr("\n2,0.0500,nan,"));
    EXPECT_THAT(trace, HasSubstr("\n3,0.0500,-inf,"));
    EXPECT_THAT(trace, HasSubstr("\n4,0.0500,0.000000,"));
}

TEST_F(RecordingReplay, ACutRecordingFliesItsWholeRowsThenEndsTheSituation) {
    const std::string recording = RecordingHeader("Cessna 172", "Simulated Force Stick") +
                                  RecordingColumnLine() + FirstRecordingRow("Cessna 172") +
                                  RecordingRow({{"air_speed", "42c80000"}}) + "3d4ccccd,,,,,,42c8";
    WriteFile("flight.csv", recording);
    const ToolRun run = RunTool({"fly", "flight.csv", "--ini", "pilot.ini"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out,
                HasSubstr("2 frames, 1 situation, cut in line 12 (flown to its last whole row)"));
    const std::string trace = ReadFile("out/trace.csv");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3);
    const std::string log = ReadFile("out/Haptiwing.log");
    EXPECT_THAT(log, HasSubstr("===== DLLEndSituation( ) ======\r\n===== DLLKill( ) ======"));
}

TEST_F(RecordingReplay, NamesItsAircraftAndRefusesAnother) {
    const std::string recording = RecordingHeader("Glider", "Simulated Force Stick") +
                                  RecordingColumnLine() + FirstRecordingRow("Glider") +
                                  "#!end end-situation\n";
    WriteFile("flight.csv", recording);
    const ToolRun run = RunTool({"fly", "flight.csv", "--ini", "pilot.ini"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Recorded 2024-05-01 20:15:03 by the plug-in \"1.00, "
                                   "16/01/2003 - HWD\", aircraft \"Glider\", section [Glider] "
                                   "found, stick \"Simulated Force Stick\" with 2 actuated axes; "
                                   "1 frame, 1 situation, whole"));
    EXPECT_THAT(run.out, HasSubstr("no section [Glider]"));
    EXPECT_THAT(ReadFile("out/report.html"), HasSubstr("Recorded 2024-05-01 20:15:03"));

    const ToolRun another = RunTool({"fly", "flight.csv", "--aircraft", "Cessna 172"});
    EXPECT_EQ(another.code, 2);
    EXPECT_THAT(another.err, HasSubstr("--aircraft: a recording gives the aircraft"));
}

TEST_F(RecordingReplay, RecordingsListsWhatItFinds) {
    fs::create_directories("flights");
    const std::string body = RecordingColumnLine() + FirstRecordingRow("Cessna 172");
    WriteFile("flights/a.csv",
              RecordingHeader("Cessna 172", "S") + body + RecordingRow({}) + "#!end\n");
    WriteFile("flights/b.csv", RecordingHeader("Glider", "S") + body + "3d4c");
    WriteFile("flights/c.csv", "#!haptiwing-recording 7\n");
    WriteFile("flights/notes.txt", "not a recording\n");
    const ToolRun run = RunTool({"recordings", "flights"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Recordings in flights (3):"));
    EXPECT_THAT(run.out, HasSubstr("a.csv  2024-05-01 20:15:03  Cessna 172  0 min 0 s  2       "
                                   "1           whole\n"));
    EXPECT_THAT(run.out, HasSubstr("b.csv  2024-05-01 20:15:03  Glider      0 min 0 s  1       "
                                   "1           cut in line 11\n"));
    EXPECT_THAT(run.out, HasSubstr("c.csv:1:23: recording version \"7\" is not known"));
    EXPECT_THAT(run.out, Not(HasSubstr("notes.txt")));
    EXPECT_EQ(RunTool({"recordings", "nowhere"}).code, 3);
}

// ---- the round trip ---------------------------------------------------------

// Whether a log line is the recorder's own: it says "recording".
bool IsRecorderLine(std::string line) {
    for (char& c : line) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return line.find("recording") != std::string::npos;
}

bool MentionsRecording(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (IsRecorderLine(line)) {
            return true;
        }
    }
    return false;
}

// A log with what differs from one host to the next made the same (the
// private folder's name, the host window's handle), and without the
// recorder's own lines.
std::string ComparableLog(const std::string& log) {
    static const std::regex kFolder("haptiwing-sim-[0-9]+-[0-9]+");
    static const std::regex kWindow("Window\\( \\) : [0-9]+");
    std::string kept;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (!IsRecorderLine(line)) {
            line = std::regex_replace(line, kFolder, "haptiwing-sim-N");
            kept += std::regex_replace(line, kWindow, "Window( ) : N") + "\n";
        }
    }
    return kept;
}

// The recordings in `out`/recordings.
std::vector<fs::path> RecordingsIn(const std::string& out) {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::path(out) / "recordings", ignored)) {
        found.push_back(entry.path());
    }
    return found;
}

class RoundTrip : public RecordingReplay {
protected:
    // Flies `flight` (empty: the circuit) with recording on into `first`,
    // then its recording into `second`. False, the test skipped, when the
    // plug-in under test does not record.
    // `stick`: the preset the flight is recorded on (the replay's stick is
    // shaped by the recording); `options`: more lines of the options section.
    bool FlyAndReplay(const std::string& flight, const std::string& first,
                      const std::string& second, const std::string& stick = "two-axis",
                      const std::string& options = "") {
        WriteFile("recording.ini", IniWithOptions("RecordFlights=1\n" + options));
        std::vector<std::string> arguments = {"fly", "--ini",   "recording.ini", "--out",
                                              first, "--quiet", "--stick",       stick};
        if (!flight.empty()) {
            arguments.insert(arguments.begin() + 1, flight);
        }
        // A stick whose effect memory fills ends the flight with its own
        // status (the files written); the replay must end alike.
        const ToolRun recorded = RunTool(arguments);
        EXPECT_TRUE(recorded.code == hsim::kExitOk || recorded.code == hsim::kExitStickFailed)
            << recorded.code << ": " << recorded.err;
        const std::vector<fs::path> recordings = RecordingsIn(first);
        if (recordings.empty() && !MentionsRecording(ReadFile(first + "/Haptiwing.log"))) {
            return false; // no recording and no line of a recorder: none built in
        }
        EXPECT_EQ(recordings.size(), 1u);
        if (recordings.size() != 1) {
            return true;
        }
        const ToolRun replayed = RunTool(
            {"fly", recordings[0].string(), "--ini", "recording.ini", "--out", second, "--quiet"});
        EXPECT_EQ(replayed.code, recorded.code) << replayed.err;
        return true;
    }

    // What of two flights' files may differ.
    struct Except {
        // The times: a recording's time axis adds up the host's
        // single-precision frame times, which drift from a flight file's
        // exact times over a long flight (the circuit's, from 6 minutes on).
        bool times;
        // The flight's values in trace.csv: a recording holds the values the
        // plug-in asked for, not those the host changed while it did not ask
        // (paused, or finding the aircraft again).
        bool values;
    };

    void ExpectTheSame(const std::string& first, const std::string& second, Except except) {
        const bool times = !except.times;
        const auto file = [&](const std::string& out, const std::string& name) {
            const std::string bytes = ReadFile(out + "/" + name);
            if (name == "Haptiwing.log") {
                return ComparableLog(bytes);
            }
            if (name == "trace.csv") {
                return WithoutColumns(bytes, !times, except.values);
            }
            if (name == "events.csv") {
                return WithoutColumns(bytes, !times, false);
            }
            return times ? bytes
                         : std::regex_replace(bytes, std::regex(", t = [-0-9.a-z]+ s,"), ",");
        };
        for (const char* name : {"events.csv", "trace.csv", "Haptiwing.log", "messages.txt"}) {
            EXPECT_EQ(FirstDifference(file(first, name), file(second, name)), "") << name;
        }
    }

    // A CSV file without its second column (the time) and, for a trace,
    // the flight's values (columns 4 to 14).
    static std::string WithoutColumns(const std::string& text, bool time, bool values) {
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::stringstream row(line);
            for (std::string field; std::getline(row, field, ',');) {
                fields.push_back(field);
            }
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (!(time && i == 1) && !(values && i >= 3 && i <= 13)) {
                    kept += fields[i] + ",";
                }
            }
            kept += "\n";
        }
        return kept;
    }

    // Empty when `a` and `b` are the same; else their first differing line.
    static std::string FirstDifference(const std::string& a, const std::string& b) {
        std::istringstream left(a);
        std::istringstream right(b);
        std::string l;
        std::string r;
        for (int line = 1;; ++line) {
            const bool moreLeft = static_cast<bool>(std::getline(left, l));
            const bool moreRight = static_cast<bool>(std::getline(right, r));
            if (!moreLeft && !moreRight) {
                return "";
            }
            if (moreLeft != moreRight || l != r) {
                return "line " + std::to_string(line) + ":\n  " + (moreLeft ? l : "(none)") +
                       "\n  " + (moreRight ? r : "(none)");
            }
        }
    }
};

class SampleRoundTrip : public RoundTrip, public testing::WithParamInterface<std::string> {};

TEST_P(SampleRoundTrip, ReplaysToTheSameCallsTraceAndLog) {
    std::string flight;
    if (!GetParam().empty()) {
        flight = "sample.csv";
        WriteFile(flight, tools_test::SampleFile("flights/" + GetParam()));
    }
    if (!FlyAndReplay(flight, "flown", "replayed")) {
        GTEST_SKIP() << "the plug-in under test has no recorder";
    }
    ExpectTheSame("flown", "replayed", {GetParam().empty(), true});
}

INSTANTIATE_TEST_SUITE_P(Flights, SampleRoundTrip,
                         testing::Values("", "gusty-taxi.csv", "lost-aircraft.csv",
                                         "quick-circuit.csv", "touch-and-go.csv"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             const std::string name = info.param.empty() ? "circuit" : info.param;
                             return std::regex_replace(name.substr(0, name.find('.')),
                                                       std::regex("-"), "_");
                         });

// A flight recorded on each kind of stick, with the plug-in polling its
// state: the replay's stick, shaped by the recording and giving back its
// answers, takes the plug-in the same way.
class StickRoundTrip : public RoundTrip, public testing::WithParamInterface<std::string> {};

TEST_P(StickRoundTrip, ReplaysToTheSameCallsAndLog) {
    WriteFile("sample.csv", tools_test::SampleFile("flights/quick-circuit.csv"));
    if (!FlyAndReplay("sample.csv", "flown", "replayed", GetParam(), "UseJoystickState=1\n")) {
        GTEST_SKIP() << "the plug-in under test has no recorder";
    }
    ExpectTheSame("flown", "replayed", {false, true});
}

INSTANTIATE_TEST_SUITE_P(Sticks, StickRoundTrip,
                         testing::Values("one-axis", "none", "no-force-feedback", "refuses-inertia",
                                         "refuses-ramp", "no-ff-state", "actuators-off",
                                         "small-memory", "twelve-slots"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::regex_replace(info.param, std::regex("-"), "_");
                         });

// A recording of odd host answers every frame, from a fixed seed.
std::string RandomRecording(unsigned seed, int frames) {
    std::uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    const auto hex = [](std::uint64_t value, int digits) {
        static const char kDigits[] = "0123456789abcdef";
        std::string text(static_cast<std::size_t>(digits), '0');
        for (int i = digits - 1; i >= 0; --i, value >>= 4) {
            text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        }
        return text;
    };
    static const std::uint32_t kOddTimes[] = {0x00000000, 0x80000000, 0xbf800000, 0x00000001,
                                              0x7fc00000, 0x7f800000, 0xff800000, 0x3d088889,
                                              0x3f800000, 0x41200000};
    static const std::int32_t kFlaps[] = {INT32_MIN, -1, 0, 1, 2, 3, INT32_MAX};
    std::string text = RecordingHeader("Cessna 172", "Simulated Force Stick") +
                       RecordingColumnLine() + FirstRecordingRow("Cessna 172");
    for (int i = 1; i < frames; ++i) {
        std::map<std::string, std::string> row = {
            {"frame_time", next() % 3 == 0 ? hex(kOddTimes[next() % 10], 8) : "3d088889"},
            {"check", next() % 20 == 0 ? "0" : "1"},
            {"paused", next() % 30 == 0 ? "1" : "0"},
            {"air_speed", hex(next(), 8)},
            {"vertical_speed", hex(next() % 2 == 0 ? next() : 0xc0400000u, 8)},
            {"pitch", hex(std::uint64_t{next()} << 32 | next(), 16)},
            {"roll", hex(std::uint64_t{next() % 0x40000000u} << 32 | next(), 16)},
            {"on_ground", std::to_string(static_cast<std::int32_t>(next() % 3) - 1)},
            {"gear_up", std::to_string(next() % 2)},
            {"gear_down", std::to_string(next() % 2)},
            {"flaps", std::to_string(kFlaps[next() % 7])},
            {"ground", std::to_string(static_cast<std::int32_t>(next()))},
        };
        if (next() % 40 == 0) {
            row["event"] = next() % 2 == 0 ? "end-situation" : "end-situation;start-situation";
        }
        if (next() % 50 == 0) {
            row["user_aircraft"] = next() % 2 == 0 ? "0" : "1";
        }
        text += RecordingRow(row);
    }
    return text + "#!end end-situation\n";
}

TEST_F(RoundTrip, RandomHostAnswersEveryFrameReplayAlike) {
    WriteFile("random.csv", RandomRecording(17, 600));
    // The random recording itself flies, and flies the same twice.
    const ToolRun once =
        RunTool({"fly", "random.csv", "--ini", "pilot.ini", "--out", "once", "--quiet"});
    ASSERT_EQ(once.code, 0) << once.err;
    ASSERT_EQ(
        RunTool({"fly", "random.csv", "--ini", "pilot.ini", "--out", "twice", "--quiet"}).code, 0);
    ExpectTheSame("once", "twice", {false, false});
    // Recorded again by the plug-in and replayed, it gives the same calls
    // and log; the trace's values are those the plug-in asked for.
    if (!FlyAndReplay("random.csv", "flown", "replayed")) {
        GTEST_SKIP() << "the plug-in under test has no recorder";
    }
    ExpectTheSame("flown", "replayed", {false, true});
}

} // namespace
