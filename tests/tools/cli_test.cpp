// The command line of haptiwing-sim: arguments, errors and exit codes, run
// in-process in a fresh working directory.
#include "cli.h"
#include "input/circuit.h"
#include "input/flight_csv.h"
#include "input/stick_presets.h"
#include "output/trace_writer.h"
#include "run/flight_runner.h"
#include "shared/process_number.h"
#include "sim/host/plugin_library.h"
#include "tests/common/work_dir.h"
#include "tests/tools/sample_files.h"
#include "tests/tools/tool_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using tools_test::RunTool;
using tools_test::ToolRun;

namespace {

// Runs the tool's commands through RunTool and checks three things: the exit code, the two output
// streams and the files left behind. Each test starts with the sample INI at
// samples/Haptiwing.ini, writes the flights or INI files it needs under relative names, and runs
// one command or several in a row. Runs in one test share the working directory, so a later run
// meets the output of an earlier one, and some tests depend on that. A table covers the cases that
// need one run and a few texts; the tests after it cover files, folders and comparisons.
const std::string kSampleIni = tools_test::SampleFile("Haptiwing.ini");

// The base of all the tests here. The working directory is a member, so it exists before SetUp
// writes the samples folder by a relative path, and it lasts until the test is over.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The sample is read during static initialisation, where no test can report a failure, so
        // it is checked here. A fatal failure in SetUp skips the test body, which would otherwise
        // run against an empty INI and fail for a misleading reason.
        ASSERT_FALSE(kSampleIni.empty());
        fs::create_directories("samples");
        testing_support::WriteFile("samples/Haptiwing.ini", kSampleIni);
    }
    testing_support::WorkDir dir;
};

// Text as UTF-16 BE with its byte order mark (ASCII text only).
std::string Utf16BigEndian(const std::string& text) {
    // Big endian puts the high byte first, in the mark and in each character after it.
    std::string bytes = "\xFE\xFF";
    for (const char c : text) {
        // The high byte of an ASCII character is zero, so "A" becomes 00 41. It is appended as a
        // char, because the literal "\0" would be taken as an empty C string and add nothing.
        bytes += '\0';
        bytes += c;
    }
    return bytes;
}

struct FixtureFile {
    std::string name;
    // A std::string keeps its length, so the zero bytes of a UTF-16 file survive on the way to the
    // disk.
    std::string bytes;
};

// One run of the tool and what it must give. The last two members have defaults, so a row can stop
// after the error text. The expected texts are turned into strings for HasSubstr and so may not be
// null; an empty one matches anything, which means that "" does not require the stream to be
// empty.
struct ArgumentCase {
    const char* what;
    std::vector<std::string> arguments;
    // In these tests 0 is success, 1 is check-ini with warnings, 2 is a command line that cannot
    // be carried out, 3 is an input that cannot be read or used, 4 is a plug-in that does not load
    // or an output that cannot be written, and 6 is a stick that failed in flight.
    int code;
    const char* out;                     // a part of the standard output, or ""
    const char* err;                     // a part of the error output, or ""
    std::vector<FixtureFile> files = {}; // written in the working directory first
    const char* absent = nullptr;        // in neither output
};

// GoogleTest prints a parameter through this when a case fails. It has to stand in the namespace
// of ArgumentCase to be found by argument-dependent lookup; without it the report would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ArgumentCase& c) {
    return out << c.what;
}

// Takes GetParam from WithParamInterface and the fixture from CommandLine. TestWithParam would
// bring in a second ::testing::Test base beside the one that CommandLine already has.
class CommandLineArguments : public CommandLine,
                             public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(CommandLineArguments, ExitsWithItsCodeAndSaysWhy) {
    const ArgumentCase& c = GetParam();
    // The files go in after SetUp and before the run, so a row can also replace or add to what the
    // fixture wrote.
    for (const FixtureFile& file : c.files) {
        testing_support::WriteFile(file.name, file.bytes);
    }
    const ToolRun run = RunTool(c.arguments);
    // Both streams are added to the message, as a wrong code is mostly explained by what the tool
    // printed.
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr(c.out));
    EXPECT_THAT(run.err, HasSubstr(c.err));
    if (c.absent != nullptr) {
        // The streams are joined so that one check rules the text out of both.
        EXPECT_THAT(run.out + run.err, Not(HasSubstr(c.absent)));
    }
}

// The last hex escape ends at the bracket, which is not a hex digit; a letter from a to f in that
// place would be read as part of the escape. The section directly after the mark matters: if the
// mark were left in the text, the first line would not begin with a bracket.
const char kBomIni[] = "\xEF\xBB\xBF[Trainer]\r\nLowestSpeed=48\r\nLowestFlapSpeed=40\r\n"
                       "[Haptiwing options]\r\nGlobalJoystickGain=10\r\n";

// Each row becomes a test of its own with a new working directory, so files do not leak from row
// to row. A few rows turn on details. The stick failures are told on standard output, not as
// errors. The file that is no library must be named as typed, with no ".copy-" name showing. The
// file with CR line ends has a comment and a header that do not count, which leaves 3 frames. The
// two rows with a byte order mark expect 1 because their INI files also bring warnings.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineArguments,
    ::testing::Values(
        ArgumentCase{"no command prints the help", {}, 0, "Usage: haptiwing-sim", ""},
        ArgumentCase{"help", {"--help"}, 0, "check-ini", ""},
        ArgumentCase{"fly help lists the sticks", {"fly", "--help"}, 0, "refuses-inertia", ""},
        ArgumentCase{
            "fly help offers your own stick", {"fly", "--help"}, 0, "Your own joystick", ""},
        ArgumentCase{"fly help names the options", {"fly", "-h"}, 0, "--aircraft", ""},
        ArgumentCase{"check-ini help", {"check-ini", "--help"}, 0, "FILE", ""},
        ArgumentCase{"unknown command", {"land"}, 2, "", "land"},
        ArgumentCase{"unknown option", {"fly", "--wind", "5"}, 2, "", "--wind"},
        ArgumentCase{"unknown stick", {"fly", "--stick", "wobbly"}, 2, "", "wobbly"},
        ArgumentCase{"option without its value", {"fly", "--ini"}, 2, "", "--ini"},
        ArgumentCase{"check-ini without a file", {"check-ini"}, 2, "", "FILE"},
        ArgumentCase{"two flights", {"fly", "a.csv", "b.csv"}, 2, "", "b.csv"},
        ArgumentCase{"missing INI for check-ini",
                     {"check-ini", "nowhere.ini"},
                     3,
                     "",
                     "nowhere.ini: cannot read"},
        ArgumentCase{"missing INI for fly",
                     {"fly", "--ini", "nowhere.ini"},
                     3,
                     "",
                     "nowhere.ini: cannot read the INI file: no such file"},
        ArgumentCase{"a folder as the INI for fly",
                     {"fly", "--ini", "samples"},
                     3,
                     "",
                     "samples: cannot read the INI file: it is a folder"},
        ArgumentCase{"a folder as the INI for check-ini",
                     {"check-ini", "samples"},
                     3,
                     "",
                     "samples: cannot read the INI file: it is a folder"},
        ArgumentCase{"a folder as the flight",
                     {"fly", "samples"},
                     3,
                     "",
                     "samples: cannot open the flight file: it is a folder"},
        ArgumentCase{"empty INI name", {"fly", "--ini", ""}, 2, "", "--ini is empty: name"},
        ArgumentCase{"empty aircraft name",
                     {"fly", "--aircraft", ""},
                     2,
                     "",
                     "--aircraft is empty: give the aircraft's name"},
        ArgumentCase{"empty output folder", {"fly", "--out", ""}, 2, "", "--out is empty: name"},
        ArgumentCase{"empty plug-in name", {"fly", "--plugin", ""}, 2, "", "--plugin is empty"},
        ArgumentCase{"a file as the output folder",
                     {"fly", "--out", "samples/Haptiwing.ini", "-q"},
                     4,
                     "",
                     "cannot write into samples/Haptiwing.ini: it is a file, not a folder"},
        ArgumentCase{"missing flight file",
                     {"fly", "nowhere.csv"},
                     3,
                     "",
                     "nowhere.csv: cannot open the flight file"},
        ArgumentCase{"plug-in that is not there",
                     {"fly", "--plugin", "nowhere.dll", "-q"},
                     4,
                     "",
                     "cannot load the plug-in nowhere.dll: no such file"},
        ArgumentCase{"a folder as the plug-in",
                     {"fly", "--plugin", "samples", "-q"},
                     4,
                     "",
                     "cannot load the plug-in samples: it is a folder"},
        ArgumentCase{"fly help tells the status of a failing stick",
                     {"fly", "--help"},
                     0,
                     "6 the stick stopped answering or its effect memory was full",
                     ""},
        ArgumentCase{"a stick whose effect memory is full",
                     {"fly", "--stick", "small-memory"},
                     6,
                     "The stick accepted 8 effects and refused the rest",
                     ""},
        ArgumentCase{"a stick unplugged in flight",
                     {"fly", "--stick", "unplugged"},
                     6,
                     "The stick stopped answering at 0:10 (unplugged?)",
                     ""},
        ArgumentCase{"compare help", {"compare", "--help"}, 0, "result folder", ""},
        ArgumentCase{"compare without its folders", {"compare", "out"}, 2, "", "B is required"},
        ArgumentCase{"compare of folders fly did not write",
                     {"compare", "samples", "nowhere"},
                     3,
                     "",
                     "trace.csv: cannot be read (give two folders that fly wrote)"},
        ArgumentCase{"empty versus INI", {"fly", "--versus", ""}, 2, "", "--versus is empty"},
        ArgumentCase{"a versus INI that is not there",
                     {"fly", "--versus", "nowhere.ini", "-q"},
                     3,
                     "",
                     "nowhere.ini: cannot read the INI file: no such file"},
        ArgumentCase{"the sample INI checks clean",
                     {"check-ini", "samples/Haptiwing.ini"},
                     0,
                     "no warnings",
                     ""},
        ArgumentCase{"a plug-in that is no library is named as given",
                     {"fly", "--plugin", "notlib.dll", "-q"},
                     4,
                     "",
                     "notlib.dll",
                     {{"notlib.dll", "not a library"}},
                     ".copy-"},
        ArgumentCase{"a flight file with CR line ends flies",
                     {"fly", "cr.csv"},
                     0,
                     "Flew cr.csv: 3 frames",
                     "",
                     {{"cr.csv", "# parked\rtime,air_speed,phase\r0.05,0,parked\r0.10,10,\r"
                                 "0.15,20,taxi\r"}}},
        ArgumentCase{"the summary names the section as the INI writes it",
                     {"fly", "--aircraft", "PIPER pa-28r ARROW"},
                     0,
                     "Aircraft \"PIPER pa-28r ARROW\", section [Piper PA-28R Arrow] of",
                     ""},
        ArgumentCase{"fly help names the INI of this folder as its default",
                     {"fly", "--help"},
                     0,
                     "The INI file the plug-in reads (default: Haptiwing.ini)",
                     "",
                     {{"Haptiwing.ini", "[Haptiwing options]\n"}}},
        ArgumentCase{"check-ini names a UTF-8 mark and tells it once",
                     {"check-ini", "bom.ini"},
                     1,
                     "encoding: UTF-8 with a byte order mark",
                     "",
                     {{"bom.ini", kBomIni}},
                     "not a [section]"},
        ArgumentCase{"check-ini names UTF-16 BE and tells it once",
                     {"check-ini", "be.ini"},
                     1,
                     "encoding: UTF-16 BE with a byte order mark",
                     "",
                     {{"be.ini", Utf16BigEndian("[Haptiwing options]\r\nGlobalJoystickGain=4\r\n"
                                                "[Trainer]\r\nLowestSpeed=48\r\n")}},
                     "not a [section]"}));

#ifndef _WIN32
// Left out on Windows, where the message asking for the Windows build would make no sense. The
// stick is refused before anything is written, so the output folder must not exist.
TEST_F(CommandLine, TheSystemStickNeedsTheWindowsBuild) {
    const ToolRun run = RunTool({"fly", "--stick", "system"});
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.err, HasSubstr("it needs the Windows build, haptiwing-sim.exe"));
    EXPECT_FALSE(fs::exists("out"));
}
#endif

TEST_F(CommandLine, InRealTimeEachPhaseAndMessageIsToldAsItComes) {
    testing_support::WriteFile("short.csv", "time,air_speed,phase\n0.05,0,parked\n0.10,10,\n"
                                            "0.15,20,taxi\n0.20,25,\n");
    // The expected start runs on into the summary line, so it also rules out extra lines between.
    // The rows with an empty phase add none: "parked" and "taxi" are each told once.
    const std::string told = "    0.0 s  parked\n"
                             "    0.1 s  on screen: Vyro_Haptiwing initialised : Simulated Force "
                             "Stick\n"
                             "    0.1 s  taxi\n"
                             "Flew short.csv";
    const ToolRun paced = RunTool({"fly", "--real-time", "short.csv"});
    EXPECT_EQ(paced.code, 0) << paced.err;
    EXPECT_THAT(paced.out, ::testing::StartsWith(told));
    // Without the real-time option the summary is the first thing printed, which shows that the
    // lines above belong to that option.
    const ToolRun unpaced = RunTool({"fly", "short.csv"});
    EXPECT_THAT(unpaced.out, ::testing::StartsWith("Flew short.csv"));
    // Quiet wins over real time: the flight is still paced, but nothing is told.
    EXPECT_THAT(RunTool({"fly", "--real-time", "-q", "short.csv"}).out, ::testing::IsEmpty());
}

TEST_F(CommandLine, FlyWithNoArgumentsFliesTheCircuitIntoOut) {
    const ToolRun run = RunTool({"fly"});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* file :
         {"trace.csv", "events.csv", "Haptiwing.log", "messages.txt", "report.html"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::path("out") / file)) << file;
    }
    // The name stands for a working folder inside the output folder; a flight may not leave one
    // there.
    EXPECT_FALSE(fs::exists(fs::path("out") / "flight-work"));
    EXPECT_THAT(run.out, HasSubstr("Flew built-in circuit"));
    EXPECT_THAT(run.out, HasSubstr("slow flight, flaps 3"));
    EXPECT_THAT(run.out, HasSubstr("touchdown at -1.5 m/s"));
    EXPECT_THAT(run.out, HasSubstr("Vyro_Haptiwing initialised : "));
    // The path is expected in absolute form. It is built with fs::path and normalised, so that its
    // separators are those of the system the test runs on.
    EXPECT_THAT(
        run.out,
        HasSubstr("Report: " +
                  (fs::current_path() / "out" / "report.html").lexically_normal().string()));
}

TEST_F(CommandLine, OutChoosesTheFolderAndQuietPrintsNothing) {
    // Neither results nor results/one exists yet, so the tool has to create both levels.
    const ToolRun run = RunTool({"fly", "--out", "results/one", "--quiet"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_regular_file("results/one/trace.csv"));
    // Choosing a folder replaces the default; it does not add a second copy there.
    EXPECT_FALSE(fs::exists("out"));
}

TEST_F(CommandLine, TheOutputFolderKeepsWhatTheToolDidNotWrite) {
    // The user's own folder has a name that the tool might be tempted to use for its work, so a
    // cleanup that goes by name alone would delete notes.txt.
    fs::create_directories("out/flight-work");
    testing_support::WriteFile("out/flight-work/notes.txt", "mine");
    testing_support::WriteFile("out/notes.txt", "mine too");
    const ToolRun run = RunTool({"fly", "--quiet"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(testing_support::ReadFile("out/flight-work/notes.txt"), "mine");
    EXPECT_EQ(testing_support::ReadFile("out/notes.txt"), "mine too");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("out")) {
        names.push_back(entry.path().filename().string());
    }
    // The match is exact and in any order, as directory_iterator promises none. A temporary file
    // left beside the five results would fail it. Just the top level is listed, so the notes
    // inside flight-work do not appear.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("flight-work", "notes.txt", "trace.csv",
                                                       "events.csv", "Haptiwing.log",
                                                       "messages.txt", "report.html"));
    // That the log exists does not show that it was filled, so one of its entries is looked for.
    EXPECT_THAT(testing_support::ReadFile("out/Haptiwing.log"), HasSubstr("DLLKill"));
}

TEST_F(CommandLine, TheWorkingFolderOfThePluginIsGoneAfterTheFlight) {
    const auto OursInTemp = [] {
        // The tool runs inside the test process, so its folders carry this process's number.
        // Counting by that prefix keeps test processes running at the same time from disturbing
        // the result.
        const std::string prefix = "haptiwing-sim-" + hsim::ProcessNumber() + "-";
        std::size_t count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path())) {
            // rfind with position 0 tries the match at the start of the name and nowhere else,
            // which makes it a test for a prefix.
            count += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    };
    const std::size_t before = OursInTemp();
    ASSERT_EQ(RunTool({"fly", "--quiet"}).code, 0);
    // Compared with the count from before the flight and not with zero, so that a folder left by
    // an earlier test in this process does not fail this one.
    EXPECT_EQ(OursInTemp(), before);
}

TEST_F(CommandLine, ASecondFlightReplacesTheWholeSet) {
    ASSERT_EQ(RunTool({"fly", "--quiet"}).code, 0);
    // Two rows after a flight of thousands of frames: if the old trace were appended to or
    // overwritten in place, far more than 3 line ends would remain.
    testing_support::WriteFile("short.csv", "time,air_speed\n0.1,5\n0.2,6\n");
    ASSERT_EQ(RunTool({"fly", "short.csv", "--quiet"}).code, 0);
    const std::string trace = testing_support::ReadFile("out/trace.csv");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3) << "a header and two rows";
    // The trace alone could be new while the rest is old, so the report must name the second
    // flight too.
    EXPECT_THAT(testing_support::ReadFile("out/report.html"), HasSubstr("short.csv"));
}

TEST_F(CommandLine, AFileThatCannotBeWrittenLeavesThePreviousSetWhole) {
    ASSERT_EQ(RunTool({"fly", "--quiet"}).code, 0);
    // Both texts are from the circuit. The second run flies another file, so finding them
    // unchanged afterwards proves that nothing of the new set was put in place.
    const std::string trace = testing_support::ReadFile("out/trace.csv");
    const std::string report = testing_support::ReadFile("out/report.html");
    // The file has to go first, since a folder cannot be created under a name that a file holds. A
    // folder there blocks the write whatever rights the tests run with, which a read-only file
    // would not do for an administrator.
    fs::remove("out/messages.txt");
    fs::create_directory("out/messages.txt");
    testing_support::WriteFile("short.csv", "time,air_speed\n0.1,5\n0.2,6\n");

    const ToolRun run = RunTool({"fly", "short.csv", "--quiet"});
    EXPECT_EQ(run.code, 4);
    // The path is joined with fs::path because the message shows the system's separator, while the
    // folder named last is printed as a plain "out".
    EXPECT_THAT(run.err, HasSubstr("cannot write " + (fs::path("out") / "messages.txt").string() +
                                   ": a folder has that name; out keeps what it held"));
    EXPECT_EQ(testing_support::ReadFile("out/trace.csv"), trace);
    EXPECT_EQ(testing_support::ReadFile("out/report.html"), report);
    for (const fs::directory_entry& entry : fs::directory_iterator("out")) {
        // The new files that were already finished under a temporary name have to be removed as
        // well when one of the set fails.
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
    }
}

TEST_F(CommandLine, PluginNamedRelativeToTheCurrentDirectory) {
    const fs::path built = standin::PluginLibrary::DefaultPath();
    // The extension is taken from the built library, as it differs between systems.
    const std::string copy = "my-plugin" + built.extension().string();
    testing_support::WriteFile(copy, testing_support::ReadFile(built.string()));
    // A name without a folder is the hard case: the system's loader looks such a name up in its
    // own search path, which on Linux does not include the current directory. The tool has to turn
    // it into a path first.
    const ToolRun run = RunTool({"fly", "--plugin", copy, "--quiet"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(testing_support::ReadFile("out/Haptiwing.log"), HasSubstr("DLLKill"));
}

TEST_F(CommandLine, ABadFlightFileIsNamedWithLineAndColumnAndNothingIsFlown) {
    testing_support::WriteFile("bad.csv", "time,air_speed\n0.1,5\n0.2,five\n");
    const ToolRun run = RunTool({"fly", "bad.csv"});
    EXPECT_EQ(run.code, 3);
    EXPECT_THAT(run.err, HasSubstr("bad.csv:3:5: air_speed: \"five\""));
    // The mistake is on the last row, yet no output folder may appear for the good row before it.
    EXPECT_FALSE(fs::exists("out"));
}

TEST_F(CommandLine, FlyNamesTheIniMistakesThatBearOnTheFlightBeforeTheSummary) {
    testing_support::WriteFile("pilot.ini", "[Haptiwing options]\nGlobalJoystickGain=20\n"
                                            "[Trainer]\nLowestSpeed=50\nLowestFlapSpeeed=40\n"
                                            "HighestSpeed=160\nFlapsPositionNbr=3\n"
                                            "[Other]\nHighestSpeed=0\nLowestSpeed=5\n");
    const ToolRun run = RunTool({"fly", "--ini", "pilot.ini", "--aircraft", "Trainer"});
    ASSERT_EQ(run.code, 0) << run.err;
    // find gives npos, the largest value, for a text that is absent. A missing warning therefore
    // fails the comparison with the summary's position below, and no separate check is needed.
    const std::size_t summary = run.out.find("Flew built-in circuit");
    const std::size_t gain = run.out.find("  pilot.ini:2: warning: \"GlobalJoystickGain\" 20");
    const std::size_t key = run.out.find(
        "  pilot.ini:5: warning: unknown key \"LowestFlapSpeeed\" in [Trainer] (did you mean "
        "\"LowestFlapSpeed\"?)");
    EXPECT_THAT(run.out, HasSubstr("haptiwing-sim check-ini pilot.ini"));
    EXPECT_LT(gain, summary) << run.out;
    EXPECT_LT(key, summary) << run.out;
    EXPECT_THAT(run.out, Not(HasSubstr("pilot.ini:9:"))) << "[Other] is not flown";

    // With an aircraft that has no section, the missing section is what bears on the flight, and
    // the mistakes in [Trainer] drop out.
    const ToolRun elsewhere = RunTool({"fly", "--ini", "pilot.ini", "--aircraft", "Glider"});
    EXPECT_THAT(elsewhere.out, HasSubstr("  pilot.ini: warning: no section [Glider]"));
    EXPECT_THAT(elsewhere.out, Not(HasSubstr("LowestFlapSpeeed")));
}

// What a new pilot found misleading, flown as the pilot flew it: the sample
// INI with one value changed, and what the summary and report.html say.
struct PilotFinding {
    const char* what;
    const char* iniLine; // replaces the sample INI's line with the same key
    const char* flight;  // a sample flight, or "" for the built-in circuit
    // Each text must occur somewhere in the output, in any order. An empty list checks nothing, as
    // in the row about the airspeed plot, which looks at the report alone.
    std::vector<std::string> summaryHas;
    std::vector<std::string> reportHas;
};

// Gives a copy of the INI with the first line of the same key replaced. The key must be there, on
// a line after the first one, and that line must end in a line break.
std::string WithLine(const std::string& ini, const std::string& line) {
    // The "=" stays in the key, so that a longer key with the same beginning does not match:
    // "GlobalJoystickGain=3" gives "GlobalJoystickGain=".
    const std::string key = line.substr(0, line.find('=') + 1);
    // The line break in front ties the match to the start of a line, which passes over a
    // commented-out key or one that ends in the same letters.
    const std::size_t at = ini.find("\n" + key);
    // Keeps the break before the old line and the one after it, and swaps what lies between.
    return ini.substr(0, at + 1) + line + ini.substr(ini.find('\n', at + 1));
}

TEST_F(CommandLine, WhatThePilotFoundMisleadingIsSaid) {
    // The rows differ from the sample INI in one value, so what is said can be traced to it. In
    // the first, a gain of 3 is told as 3000 of 10000, which is 30 %.
    const PilotFinding findings[] = {
        {"the gain scales what is felt",
         "GlobalJoystickGain=3",
         "",
         {"device gain 30 % (the plug-in set 3000 of 10000)", "-4.9 .. 4.9 %", "0.0 .. 15.0 %"},
         {"device gain 30 %"}},
        {"a roll factor of 90 for 9 clips, and check-ini says so",
         "AccelerationRollFactor=90",
         "",
         {"makes the roll push clip in ordinary flight", "Past full force:", "roll_push 2.3 %"},
         {"<path class=\"clip\"", "<span class=\"reason\">&quot;AccelerationRollFactor&quot; "
                                  "90 makes the roll push clip"}},
        {"the buffet switched off says why beside it",
         "UseBuffetingEffect=0",
         "",
         {"\"UseBuffetingEffect\" is 0, not 1: the plug-in never sets the buffet's level"},
         {">off: UseBuffetingEffect=0</text>"}},
        {"a situation's end stops the conditions for good",
         "UseJoystickState=0",
         "flights/lost-aircraft.csv",
         {"Stopped for good by the end of a situation: x_damper, y_damper"},
         {"<span class=\"reason\">stopped for good at"}},
        {"the airspeed plot shows the stall speed and the buffet's onset",
         "UseJoystickState=0",
         "",
         {},
         {"<path class=\"stall\" d=\"M", "<path class=\"buffet-onset\" d=\"M"}},
    };
    for (const PilotFinding& finding : findings) {
        // Names the row in any failure below, since all rows run in one test.
        SCOPED_TRACE(finding.what);
        // The INI and the folder "found" are used again for each row; the report read below is the
        // current one because a flight replaces the earlier set.
        testing_support::WriteFile("pilot.ini", WithLine(kSampleIni, finding.iniLine));
        std::vector<std::string> arguments = {"fly", "--ini", "pilot.ini", "--out", "found"};
        // An empty name adds no argument, and fly without a flight file takes the built-in
        // circuit.
        if (*finding.flight != '\0') {
            testing_support::WriteFile("flight.csv", tools_test::SampleFile(finding.flight));
            arguments.push_back("flight.csv");
        }
        const ToolRun run = RunTool(arguments);
        // A failure here ends the whole test, not just this row, so the rows after it are not
        // tried.
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string report = testing_support::ReadFile("found/report.html");
        for (const std::string& text : finding.summaryHas) {
            EXPECT_THAT(run.out, HasSubstr(text));
        }
        for (const std::string& text : finding.reportHas) {
            EXPECT_THAT(report, HasSubstr(text));
        }
    }
    // Reads the unchanged sample, not the pilot's copy: the speeds are expected in both units.
    const ToolRun check = RunTool({"check-ini", "samples/Haptiwing.ini"});
    EXPECT_THAT(check.out, HasSubstr(" kt -> "));
    EXPECT_THAT(check.out, HasSubstr(" km/h (11 kt) of the stall speed"));
}

// fly reads a flight file as it flies it and writes each row as it goes; the
// files are those of the same flight flown whole in memory.
TEST_F(CommandLine, AFlightFileFlownAsItIsReadGivesTheFilesOfTheWholeFlight) {
    testing_support::WriteFile("touch-and-go.csv",
                               tools_test::SampleFile("flights/touch-and-go.csv"));
    ASSERT_EQ(RunTool({"fly", "touch-and-go.csv", "--quiet"}).code, 0);

    const hsim::FlightParseResult parsed = hsim::LoadFlightCsv("touch-and-go.csv");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // A copy, because the parse result is const and the name has to be set.
    hsim::Flight flight = parsed.flight;
    // From here on the flight gets the name, INI, aircraft and stick of the command above, which
    // gave no options. A difference in the files can then come only from flying the rows as they
    // are read.
    flight.name = "touch-and-go.csv";
    hsim::FlyOptions options;
    options.iniPath = "samples/Haptiwing.ini";
    options.aircraft = hsim::kCircuitAircraft;
    options.stick = hsim::kDefaultStick;
    // A folder apart from "out", so that the flight in memory cannot touch the files it is
    // compared with.
    options.workDir = (fs::current_path() / "whole").string();
    const hsim::FlyResult whole = hsim::FlyFlight(flight, options);
    ASSERT_TRUE(whole.ok) << whole.error;
    // Whole texts are compared, so a single different digit or line end fails.
    EXPECT_EQ(testing_support::ReadFile("out/trace.csv"), hsim::TraceCsv(flight, whole.record));
    EXPECT_EQ(testing_support::ReadFile("out/events.csv"), hsim::EventsCsv(flight, whole.record));
    EXPECT_EQ(testing_support::ReadFile("out/messages.txt"),
              hsim::MessagesText(flight, whole.record));
}

// Both runs of one call into OUT/a and OUT/b, and what changed between them
// in OUT/compare.html and on the terminal.
TEST_F(CommandLine, FlyVersusFliesBothIniFilesAndComparesThem) {
    std::string stronger = kSampleIni;
    // Changes the factor in every section that has it, where WithLine would change the first alone
    // and might miss the aircraft that is flown. The step ++at moves past the line break where the
    // match began; without it the search would find the line just replaced again and not end.
    for (std::size_t at = 0;
         (at = stronger.find("\nAccelerationRollFactor=", at)) != std::string::npos; ++at) {
        // The end is the line's own break, which stays in the text and can start the next match.
        const std::size_t end = stronger.find('\n', at + 1);
        stronger.replace(at, end - at, "\nAccelerationRollFactor=20");
    }
    testing_support::WriteFile("stronger.ini", stronger);
    // Run A uses the default INI and run B the one named here, so the roll factor is the one thing
    // that differs.
    const ToolRun run = RunTool({"fly", "--versus", "stronger.ini", "--out", "both"});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* file : {"both/a/trace.csv", "both/b/trace.csv", "both/compare.html"}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    // The table that follows gives its values in pairs, A then B. For the roll push the second
    // pair rises from 16.2 % to 36.0 %, while the other two pairs stay equal.
    EXPECT_THAT(run.out, HasSubstr("Run B (stronger.ini):"));
    // The roll push is stronger in B, and nothing else changed.
    EXPECT_THAT(run.out, HasSubstr("\nroll_push         2.3 %     2.3 %    16.2 %    36.0 %     "
                                   "0.0 %     0.0 %\n"));
    // The control row: the roll factor has no part in the taxi effect, so all three pairs are
    // equal. The line breaks at both ends of the text make it match a whole row.
    EXPECT_THAT(run.out, HasSubstr("\ntaxi             29.2 %    29.2 %    21.6 %    21.6 %     "
                                   "0.0 %     0.0 %\n"));
    const std::string html = testing_support::ReadFile("both/compare.html");
    // A row is marked when A and B differ; the taxi row below must have the plain tag.
    EXPECT_THAT(html, HasSubstr("<tr class=\"changed\"><td>roll_push</td>"));
    EXPECT_THAT(html, HasSubstr("<tr><td>taxi</td>"));

    // The same two folders, compared on their own, give the same table and
    // data (the folders named as typed, with the system's separator or not).
    const ToolRun again = RunTool({"compare", "both/a", "both/b", "--out", "again", "-q"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "");
    // Cuts a page from the given heading up to "Both runs". The parts outside the cut may name the
    // folders differently and are left out of the comparison.
    const auto from = [](const std::string& page, const char* start) {
        return page.substr(page.find(start), page.find("<h2>Both runs") - page.find(start));
    };
    const std::string alone = testing_support::ReadFile("again/compare.html");
    EXPECT_EQ(from(alone, "<h2>What changed"), from(html, "<h2>What changed"));
    // From the lanes on, the data must be the same to the end of the page.
    EXPECT_EQ(alone.substr(alone.find("\"lanes\":")), html.substr(html.find("\"lanes\":")));
}

// Two different flights are not compared.
TEST_F(CommandLine, CompareRefusesTwoDifferentFlights) {
    // Same times and same number of rows, with 10 against 12 in the second row. A check of length
    // or times alone would take these for one flight.
    testing_support::WriteFile("short.csv", "time,air_speed\n0.05,0\n0.10,10\n0.15,20\n");
    testing_support::WriteFile("other.csv", "time,air_speed\n0.05,0\n0.10,12\n0.15,20\n");
    ASSERT_EQ(RunTool({"fly", "short.csv", "--out", "a", "-q"}).code, 0);
    ASSERT_EQ(RunTool({"fly", "other.csv", "--out", "b", "-q"}).code, 0);
    const ToolRun run = RunTool({"compare", "a", "b"});
    EXPECT_EQ(run.code, 3);
    // Frames are counted from 1 in the message, so the second row is frame 2, and both runs are
    // quoted with their time and speed.
    EXPECT_THAT(run.err, HasSubstr("a and b are not replays of one flight: frame 2 differs: A at "
                                   "0.1000 s, 10.000 km/h; B at 0.1000 s, 12.000 km/h"));
    // The refusal comes before any output, so not even the folder is created.
    EXPECT_FALSE(fs::exists("compare"));
}

TEST_F(CommandLine, CheckIniWithWarningsExitsWithOne) {
    testing_support::WriteFile("pilot.ini", "[Haptiwing options]\n[Trainer]\nLowestSpped=50\n"
                                            "LowestFlapSpeed=40\nHighestSpeed=0\n");
    const ToolRun run = RunTool({"check-ini", "pilot.ini"});
    // Warnings have a code of their own, apart from 2 and 3: the file was read and checked, and
    // the messages are on standard output.
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.out, HasSubstr("pilot.ini:3: warning: unknown key \"LowestSpped\""));
    EXPECT_THAT(run.out, HasSubstr("pilot.ini:5: warning: \"HighestSpeed\" reads as 0"));
}

} // namespace
