// The plug-in recording its flight: recording on changes no device call,
// message or log line but adds its own; the recording holds the header, one
// row per frame with the answers that changed, the callbacks, the polls and
// the refusals; old recordings are removed; any aircraft name gives a safe
// file name.
#include "tests/recorder/recorder_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

namespace recorder_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The frames FlyTheCircuit flies with its default cruise.
constexpr int kCircuitFrames = 1 + 3 + 5 + 3 + 2 + 20 + 2;

// The whole default circuit is flown, so the missing folder covers pauses, lost aircraft and
// situation changes as well as the start.
TEST_F(RecorderFlight, RecordingOffWritesNothingAndMakesNoFolder) {
    const Outcome absent = Fly(Ini(0, -1));
    EXPECT_FALSE(std::filesystem::exists(FlightsFolder()));
    EXPECT_TRUE(RecorderLines(absent.log).empty());
}

// Each joystick setting is flown twice with the same script, first without and then with
// recording. The flight without is the reference, and the recorder's lines are filtered out before
// the logs are compared.
TEST_F(RecorderFlight, RecordingChangesNoCallMessageOrLogLineButAddsItsOwn) {
    for (int useJoystickState : {0, 1}) {
        SCOPED_TRACE(useJoystickState);
        const Outcome off = Fly(Ini(0, -1, useJoystickState));
        const Outcome on = Fly(Ini(1, -1, useJoystickState));
        EXPECT_EQ(on.calls, off.calls);
        EXPECT_EQ(on.messages, off.messages);
        EXPECT_EQ(WithoutRecorderLines(on.log), off.log);
        const std::vector<std::string> own = RecorderLines(on.log);
        ASSERT_EQ(own.size(), 1u);
        // The folder is quoted because it is a literal path inside a pattern. The match covers the
        // whole line, so nothing may follow the file name; the date, time and milliseconds are
        // checked for their form only.
        const std::regex started("===== recording the flight to " + RegexQuoted(FlightsFolder()) +
                                 "/[0-9]{8}-[0-9]{6}-[0-9]{3}_Cessna_172\\.csv");
        EXPECT_TRUE(std::regex_match(own[0], started)) << own[0];
    }
}

TEST_F(RecorderFlight, TheRecordingHoldsTheHeaderAndOneRowPerFrame) {
    Fly(Ini(1));
    const std::vector<std::string> lines = Lines(OnlyRecording());
    // Nine header lines, at least one more line: this keeps the ranges below from running
    // backwards.
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(lines[0], "#!haptiwing-recording 1");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("#!date [0-9]{4}-[0-9]{2}-[0-9]{2} "
                                                      "[0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << lines[1];
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 2, lines.begin() + 9),
        (std::vector<std::string>{"#!plugin 1.00, 16/01/2003 - HWD", "#!aircraft Cessna\\x20172",
                                  "#!section Cessna\\x20172", "#!section-found 1",
                                  "#!stick Simulated\\x20Force\\x20Stick", "#!stick-axes 2",
                                  "frame_time,situation_active,paused,check,user_aircraft,"
                                  "aircraft,air_speed,vertical_speed,pitch,heading,roll,"
                                  "on_ground,gear_up,gear_down,flaps,ground,event,"
                                  "ff_state,device"}));
    const std::vector<std::string> rows(lines.begin() + 9, lines.end() - 1);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kCircuitFrames));
    EXPECT_EQ(lines.back(), "#!end end-situation");
    // The start-up frame: every field, the first poll of the state.
    EXPECT_EQ(rows.front(), "3d4ccccd,1,0,1,1,Cessna\\x20172,00000000,00000000,0000000000000000,"
                            "0000000000000000,0000000000000000,1,0,1,0,0,,00000000:00000550,");
    // A frame of the cruise: the changing values only.
    EXPECT_THAT(rows[15], StartsWith(",,,,,,43490000,,"));
    // The two callbacks between two frames go with the next frame.
    EXPECT_THAT(rows[kCircuitFrames - 2], HasSubstr(",end-situation;start-situation,"));
    // Frame times kept bit for bit: 0, -0, NaN, +inf, the smallest denormal.
    for (int i = 4; i < 9; ++i) {
        EXPECT_THAT(rows[static_cast<std::size_t>(i)],
                    StartsWith(std::vector<std::string>{"00000000", "80000000", "7fc00000",
                                                        "7f800000", "00000001"}[i - 4]));
    }
    // The pause: the host asked, nothing sampled; the lost aircraft: found again.
    EXPECT_THAT(rows[9], StartsWith("3d4ccccd,,1,,,,"));
    // Row 12 follows the three paused frames. Its frame time is the same 0.05 and stays blank,
    // while the pause ends and the aircraft check turns to 0.
    EXPECT_THAT(rows[12], StartsWith(",,0,0,,,"));
}

// The Sine refusal holds for each attempt, whereas the Start failure hits the third call alone.
// Both are set before Fly, which runs the failures hook ahead of the plug-in's start.
TEST_F(RecorderFlight, TheStickRefusalsAndPollsAreInTheirFrames) {
    stick.refusedEffects = {GUID_Sine};
    stick.refusedEffectResult = DIERR_DEVICEFULL;
    failures = [] { simdi::FailNth(simdi::Method::Start, 3, DIERR_NOTEXCLUSIVEACQUIRED); };
    stick.forceFeedbackStateResult = E_NOTIMPL;
    Fly(Ini(1));
    const std::vector<std::string> lines = Lines(OnlyRecording());
    ASSERT_GT(lines.size(), 10u);
    const std::string& first = lines[9];
    // 80004001 is E_NOTIMPL, so a failed poll is recorded with its result and a state of zero.
    EXPECT_THAT(first, HasSubstr(",80004001:00000000,"));
    // Sine effects: the taxi rumble (1st created) and the gear shake (8th);
    // the third Start that reached the device was refused.
    EXPECT_THAT(first,
                ::testing::EndsWith(",create:1=80040201;create:8=80040201;start:3=80040205"));
    for (std::size_t i = 10; i + 1 < lines.size(); ++i) {
        EXPECT_THAT(lines[i], ::testing::EndsWith(",,")) << "row " << i - 8;
    }
}

// Five old recordings and the new one make six, and a limit of three removes A, B and C. The
// folder has a recording's name and the oldest date, yet it stays because it is a directory;
// notes.csv stays because its name has another form.
TEST_F(RecorderFlight, OnlyTheNewestRecordingsAreKeptAndOtherFilesAreLeftAlone) {
    std::filesystem::create_directories(FlightsFolder());
    const std::vector<std::string> old = {"20200101-000000-000_A.csv", "20200102-000000-000_B.csv",
                                          "20200103-000000-000_C.csv", "20200104-000000-000_D.csv",
                                          "20200105-000000-000_E.csv"};
    for (const std::string& name : old) {
        testing_support::WriteFile(FlightsFolder() + "/" + name, "#!haptiwing-recording 1\n");
    }
    testing_support::WriteFile(FlightsFolder() + "/notes.csv", "mine\n");
    std::filesystem::create_directories(FlightsFolder() + "/19990101-000000-000_folder.csv");
    Fly(Ini(1, 3));
    const std::vector<std::string> names = FolderNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "19990101-000000-000_folder.csv");
    EXPECT_EQ(names[1], "20200104-000000-000_D.csv");
    EXPECT_EQ(names[2], "20200105-000000-000_E.csv");
    // The new file sorts after the old ones only because the clock is past their dates in January
    // 2020.
    EXPECT_THAT(names[3], ::testing::EndsWith("_Cessna_172.csv"));
    EXPECT_EQ(names[4], "notes.csv");
}

TEST_F(RecorderFlight, AnyAircraftNameGivesASafeFileNameAndIsKeptWholeInTheHeader) {
    // The file member is the expected name between the date and the extension. A null header means
    // the name appears there unchanged.
    const struct {
        std::string name;
        const char* file;
        const char* header;
    } cases[] = {
        {"../../Windows\\win.ini", "Windows_win_ini", "../../Windows\\x5cwin.ini"},
        {"CON", "CON", "CON"},
        {"NUL.", "NUL", "NUL."},
        {"\t\x01 Tab, Comma", "Tab_Comma", "\\x09\\x01\\x20Tab\\x2c\\x20Comma"},
        {"...", "aircraft", "..."},
        {std::string(63, 'W'), "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one work directory, so an earlier case's recording would break the check
        // for a single file.
        std::filesystem::remove_all(FlightsFolder());
        const FlightScript flight = [&](standin::PluginSession& plugin,
                                        standin::StandInHost& host) {
            // The name is set inside the script because Fly replaces the host's state before it
            // runs the script.
            host.state.aircraftName = c.name;
            plugin.Frames(3);
        };
        const Outcome off = Fly(Ini(0), flight);
        const Outcome on = Fly(Ini(1), flight);
        EXPECT_EQ(on.calls, off.calls);
        EXPECT_EQ(on.messages, off.messages);
        EXPECT_EQ(WithoutRecorderLines(on.log), off.log);
        const std::vector<std::string> names = FolderNames();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_THAT(names[0], ::testing::EndsWith(std::string("_") + c.file + ".csv"));
        const std::vector<std::string> lines = Lines(OnlyRecording());
        const std::string header = c.header != nullptr ? c.header : c.name;
        EXPECT_THAT(lines, ::testing::Contains("#!aircraft " + header));
        ASSERT_EQ(RecorderLines(on.log).size(), 1u);
        EXPECT_THAT(RecorderLines(on.log)[0], ::testing::EndsWith(names[0]));
    }
}

// With no stick, the header has no aircraft, section or stick lines: four header lines, two rows
// and the closing line make seven.
TEST_F(RecorderFlight, ALoadWithoutAJoystickRecordsItsFramesWithoutStickOrAircraft) {
    stick.attached = false;
    Fly(Ini(1), [](standin::PluginSession& plugin, standin::StandInHost&) { plugin.Frames(2); });
    const std::vector<std::string> lines = Lines(OnlyRecording());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_THAT(lines[2], StartsWith("#!plugin "));
    EXPECT_THAT(lines[3], StartsWith("frame_time,"));
    // The empty aircraft name is written as \x00, and 3d088889 is one thirtieth of a second. The
    // state field is blank because no poll took place.
    EXPECT_EQ(lines[4], "3d088889,1,0,0,0,\\x00,00000000,00000000,0000000000000000,"
                        "0000000000000000,0000000000000000,0,0,0,0,0,,,");
    // Nineteen columns need eighteen commas, even when nothing changed.
    EXPECT_EQ(lines[5], ",,,,,,,,,,,,,,,,,,");
    // The script ends no situation, so the closing line names no event.
    EXPECT_EQ(lines[6], "#!end");
}

} // namespace
} // namespace recorder_test
