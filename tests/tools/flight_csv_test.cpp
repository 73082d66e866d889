// Flight files: what a good file gives, and that a bad one is refused with
// the file, line and column of the fault.
#include "input/flight_csv.h"
#include "input/text_lines.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

using hsim::Flight;
using hsim::ParseFlightCsv;

namespace {

// The columns stand in a mixed order and the line ends alternate between LF and CR LF, so a reader
// that relied on column position, or kept the CR in the last field, would fail here.
TEST(FlightCsv, ReadsEveryColumnInAnyOrderWithCommentsAndBlankLines) {
    const std::string text = "# a short hop\n"
                             "\n"
                             "phase,time,air_speed,vertical_speed,pitch,heading,roll,on_ground,"
                             "gear_up,gear_down,flaps,ground,event\r\n"
                             "taxi,0.5,12.5,0,0,0,0,1,0,1,0,4,\r\n"
                             "taxi,1.0,20,-0.25,0.01,1.5,-0.125,1,0,1,2,1,pause;resume\n"
                             "air,1.25,130,3.5,0.1,0,0.2,0,0,0,3,1,aircraft-lost\n";
    const auto result = ParseFlightCsv(text, "hop.csv");
    // ASSERT rather than EXPECT: the lines below index frames and phases, which a refused text
    // need not have filled.
    ASSERT_TRUE(result.ok) << result.error;
    const Flight& flight = result.flight;
    ASSERT_EQ(flight.frames.size(), 3u);
    EXPECT_EQ(flight.frames[0].time, 0.5);
    EXPECT_EQ(flight.frames[0].airSpeed, 12.5f);
    EXPECT_EQ(flight.frames[0].groundType, 4);
    EXPECT_EQ(flight.frames[1].verticalSpeed, -0.25f);
    EXPECT_EQ(flight.frames[1].pitch, 0.01);
    EXPECT_EQ(flight.frames[1].heading, 1.5);
    EXPECT_EQ(flight.frames[1].roll, -0.125);
    EXPECT_EQ(flight.frames[1].flaps, 2);
    EXPECT_EQ(flight.frames[1].events, hsim::kEventPause | hsim::kEventResume);
    EXPECT_EQ(flight.frames[2].onGround, 0);
    EXPECT_EQ(flight.frames[2].gearDown, 0);
    EXPECT_EQ(flight.frames[2].events, unsigned{hsim::kEventAircraftLost});
    ASSERT_EQ(flight.phases.size(), 2u);
    EXPECT_EQ(flight.phases[0].name, "taxi");
    // A phase covers a run of rows with the same name. The two taxi rows make one entry, and "air"
    // begins at frame index 2, so three frames give two phases.
    EXPECT_EQ(flight.phases[1].firstFrame, 2u);
    // FrameTime gives the length of a frame, not its moment. The first frame counts from 0 and so
    // lasts 0.5; the third lasts 1.25 - 1.0 = 0.25.
    EXPECT_EQ(hsim::FrameTime(flight, 0), 0.5f);
    EXPECT_EQ(hsim::FrameTime(flight, 2), 0.25f);
}

// A flight without the optional columns starts on the ground with the gear down. The event of the
// first row must not carry over to the second, whose event field is empty, and without a phase
// column the whole flight is one phase called "flight".
TEST(FlightCsv, ColumnsLeftOutKeepTheirDefaultsAndEventsTheirRow) {
    const auto result = ParseFlightCsv("time,air_speed,event\n"
                                       "0.1,5,end-situation\n"
                                       "0.2,6,\n",
                                       "short.csv");
    ASSERT_TRUE(result.ok) << result.error;
    const hsim::FlightFrame& frame = result.flight.frames[1];
    EXPECT_EQ(frame.onGround, 1);
    EXPECT_EQ(frame.gearDown, 1);
    EXPECT_EQ(frame.gearUp, 0);
    EXPECT_EQ(frame.events, 0u);
    EXPECT_EQ(result.flight.frames[0].events, unsigned{hsim::kEventEndSituation});
    ASSERT_EQ(result.flight.phases.size(), 1u);
    EXPECT_EQ(result.flight.phases[0].name, "flight");
}

// The second text is split after \xBF because a hex escape takes in all the hex digits that
// follow, so the 0 of "0.1" would become part of it. The t of "time" is no hex digit and needs no
// split. In the last case "airspeed" stands at column 7, just as it would without the three bytes
// of the mark.
TEST(FlightCsv, AByteOrderMarkBeforeTheHeaderIsSkipped) {
    const auto result = ParseFlightCsv("\xEF\xBB\xBFtime,air_speed\r\n0.1,5\r\n", "bom.csv");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.flight.frames[0].airSpeed, 5.0f);
    // Only at the very start: elsewhere the bytes are text like any other.
    EXPECT_EQ(ParseFlightCsv("time\n\xEF\xBB\xBF"
                             "0.1\n",
                             "bom.csv")
                  .error.rfind("bom.csv:2:1:", 0),
              0u);
    // Columns are counted after it.
    EXPECT_EQ(ParseFlightCsv("\xEF\xBB\xBFtime, airspeed\n0.1,2\n", "bom.csv")
                  .error.rfind("bom.csv:1:7: unknown column \"airspeed\"", 0),
              0u);
}

// LF, CR LF and a CR alone end a line alike, mixed too; a fault is placed on
// the line it is on whichever they are.
TEST(FlightCsv, EveryKindOfLineEndEndsALine) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // A std::string, so that + joins text; two string literals or char pointers cannot be
        // added.
        const std::string e = end;
        const auto result = ParseFlightCsv("# a hop" + e + e + "time,air_speed,phase" + e +
                                               "0.1,5,taxi" + e + "0.2,6," + e,
                                           "hop.csv");
        ASSERT_TRUE(result.ok) << ::testing::PrintToString(e) << " " << result.error;
        ASSERT_EQ(result.flight.frames.size(), 2u);
        EXPECT_EQ(result.flight.frames[1].airSpeed, 6.0f);
        EXPECT_EQ(result.flight.phases.at(0).name, "taxi");
        EXPECT_EQ(ParseFlightCsv("time" + e + "0.1" + e + "x" + e, "bad.csv")
                      .error.rfind("bad.csv:3:1:", 0),
                  0u)
            << ::testing::PrintToString(e);
    }
    // One text with a CR, a CR LF and an LF in turn, and a last row that has no end at all; that
    // row still counts, hence three frames.
    const auto mixed = ParseFlightCsv("time,air_speed\r0.1,5\r\n0.2,6\n0.3,7", "mixed.csv");
    ASSERT_TRUE(mixed.ok) << mixed.error;
    EXPECT_EQ(mixed.flight.frames.size(), 3u);
}

// Exact equality on purpose: a reader whose result is off by the last bit of the double fails
// here. The roll has 15 significant digits, the most a field may have.
TEST(FlightCsv, DecimalsReadTheSameDoubleAsTheCompiler) {
    const auto result = ParseFlightCsv("time,pitch,roll\n0.1,0.3,-123.456789012345\n", "x.csv");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.flight.frames[0].time, 0.1);
    EXPECT_EQ(result.flight.frames[0].pitch, 0.3);
    EXPECT_EQ(result.flight.frames[0].roll, -123.456789012345);
}

// Forms a row may take that are read whole all the same: a sign before a
// number, leading zeros past 15 digits, blanks and tabs around and inside.
TEST(FlightCsv, UnusualButSoundFieldsReadAlike) {
    const auto result = ParseFlightCsv("time,air_speed,flaps,event,phase\n"
                                       "+0.5, +12.25 ,\t-0007\t, pause resume ;,climb\tout \n"
                                       "00000000000000001.5,0000000000000000002.5,"
                                       "000000000002147483647,,\n",
                                       "odd.csv");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.flight.frames.size(), 2u);
    const hsim::FlightFrame& first = result.flight.frames[0];
    EXPECT_EQ(first.time, 0.5);
    EXPECT_EQ(first.airSpeed, 12.25f);
    // Leading zeros do not make a number octal, and the tabs around the field are dropped.
    EXPECT_EQ(first.flaps, -7);
    // Blanks and semicolons both separate events, and the semicolon left at the end adds no empty
    // event.
    EXPECT_EQ(first.events, hsim::kEventPause | hsim::kEventResume);
    // Only the blanks at the ends of a phase name go; the tab inside it stays.
    EXPECT_EQ(result.flight.phases.at(0).name, "climb\tout");
    const hsim::FlightFrame& second = result.flight.frames[1];
    EXPECT_EQ(second.time, 1.5);
    EXPECT_EQ(second.airSpeed, 2.5f);
    // The largest 32-bit integer is still read. One more, 2147483648, is refused in the bad cases
    // below.
    EXPECT_EQ(second.flaps, 2147483647);
    EXPECT_EQ(second.events, 0u);
}

// A flight file read from disk, as a replay reads it: checked whole when
// opened, then read again frame by frame; and as LoadFlightCsv reads it.
struct FromDisk {
    // Kept after the file itself is removed, because the error messages begin with it.
    std::string path;
    hsim::FlightParseResult loaded;
    // When this is false, openError holds the message, and flown and phases stay empty.
    bool opened = false;
    std::string openError;
    std::vector<hsim::FlightFrame> flown;
    std::vector<std::string> phases; // as Next gave them, frame by frame
};

// Writes the text to a temporary file, reads it once with LoadFlightCsv and once through
// FlightCsvSource, then removes it. Nothing is checked here; the callers compare the two results.
FromDisk ReadFromDisk(const std::string& text) {
    namespace fs = std::filesystem;
    // Static, so that each call draws the next number instead of seeding again; the random seed
    // keeps test processes that run at the same time from sharing a file name.
    static std::mt19937_64 names(std::random_device{}());
    const fs::path path =
        fs::temp_directory_path() / ("flight-csv-test-" + std::to_string(names()) + ".csv");
    testing_support::WriteFile(path.string(), text);
    FromDisk read;
    read.path = path.string();
    read.loaded = hsim::LoadFlightCsv(path.string());
    hsim::FlightCsvSource source;
    read.opened = source.Open(path.string(), read.openError);
    hsim::FlightFrame frame;
    std::string phase;
    // Next is called only after a successful Open, and it refills the same frame and phase each
    // time, so both are copied before the next call.
    while (read.opened && source.Next(frame, phase)) {
        read.flown.push_back(frame);
        read.phases.push_back(phase);
    }
    // With an error_code, remove does not throw, so a file that cannot be deleted does not fail
    // the test.
    std::error_code ignored;
    fs::remove(path, ignored);
    return read;
}

// Compares the frames byte for byte, so a field added to FlightFrame is covered without a change
// here, and 0.0 differs from -0.0. The sizes are compared first so that memcmp stays within both
// arrays, and empty vectors are settled before it because their data() may be null.
bool SameFrames(const std::vector<hsim::FlightFrame>& a, const std::vector<hsim::FlightFrame>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// Slides the row across the end of the first block. At shift 0 the row and its line end stop one
// byte short of the boundary; at the last shift the row's first byte opens the second block. For
// the row "0.5,7" with CR LF the shifts run from 0 to 8: at 2 the boundary falls between CR and
// LF, at 3 between the row and its CR, at 8 just before the row.
void ExpectTheSameAcrossTheBoundary(const std::string& e, const std::string& row,
                                    const std::string& tail) {
    const std::string head = "time,air_speed,phase" + e + "0.25,1,taxi" + e + "# ";
    for (std::size_t shift = 0; shift <= row.size() + e.size() + 1; ++shift) {
        // The sizes are unsigned, so a block must be larger than the head, the row, both line ends
        // and one byte together, or the padding would wrap around to a huge number.
        const std::size_t padding = hsim::TextLines::kBlockSize - head.size() - e.size() -
                                    row.size() - e.size() - 1 + shift;
        const std::string text = head + std::string(padding, 'x') + e + row + e + tail;
        const FromDisk disk = ReadFromDisk(text);
        // Parsed under the path of the disk file, so that the messages, which begin with the name,
        // can be compared whole.
        const auto inMemory = ParseFlightCsv(text, disk.path);
        SCOPED_TRACE(::testing::PrintToString(e) + " " + row + ", shifted by " +
                     std::to_string(shift));
        EXPECT_EQ(disk.loaded.error, inMemory.error);
        // Open reads the file through before the first frame is handed out, so it must report a
        // fault in the tail too, with the same words as the parser in memory.
        EXPECT_EQ(disk.openError, inMemory.error);
        EXPECT_EQ(disk.opened, inMemory.ok);
        if (inMemory.ok) {
            EXPECT_TRUE(SameFrames(disk.loaded.flight.frames, inMemory.flight.frames));
            EXPECT_TRUE(SameFrames(disk.flown, inMemory.flight.frames));
            // One frame from the head, one from the row and one from the tail. ASSERT, because the
            // lines below index all three.
            ASSERT_EQ(disk.phases.size(), 3u);
            EXPECT_EQ(disk.phases[0], "taxi");
            EXPECT_EQ(disk.phases[1], row.substr(row.rfind(',') + 1));
            // The last row leaves its phase empty, and Next gives it as it stands rather than
            // repeating the name from the row before.
            EXPECT_EQ(disk.phases[2], "");
        }
    }
}

// The file is read in blocks; the text in memory whole. Around the end of
// the first block, each byte of a row and of its line end (a CR LF split
// between two blocks too) falls on the boundary in turn: the file gives what
// the text gives, the same frames or the same fault, whichever pass finds it.
TEST(FlightCsv, AFileReadInBlocksGivesWhatTheTextGives) {
    // In turn: a good row, a bad number, a field too few, a field too many, a time before the 0.25
    // of the row above, and a # that does not begin its line.
    const std::string rows[] = {"0.5,7,climb",   "0.5,7.5e,climb", "0.5,7",
                                "0.5,7,climb,x", "0.2,7,climb",    "0.5,7,#"};
    for (const std::string e : {"\n", "\r\n", "\r"}) {
        // The rows after it: a last line without an end, and a fault, which
        // must be placed on its line whatever the boundary cut.
        for (const std::string& tail : {std::string("0.75,2,"), "0.75,2," + e + "0.8,y,"}) {
            for (const std::string& row : rows) {
                ExpectTheSameAcrossTheBoundary(e, row, tail);
            }
        }
    }
}

// Rows that straddle two blocks of the file, a comment line longer than a
// block and a fault far into the file.
TEST(FlightCsv, LinesAcrossAndLongerThanTheReadBlocksReadWhole) {
    const std::string longComment = "# " + std::string(200000, 'x');
    for (const std::string e : {"\n", "\r\n", "\r"}) {
        std::string text = longComment + e + "time,air_speed" + e;
        constexpr int kRows = 20000; // about 300 kB: rows cross several blocks
        // Row i has the time i.5 and the speed i % 300, so row 301 reads "301.5,1". The times
        // increase as they must, and both values are exact in binary, which allows the equality
        // checks below.
        for (int i = 1; i <= kRows; ++i) {
            text += std::to_string(i) + ".5," + std::to_string(i % 300) + e;
        }
        const auto result = ParseFlightCsv(text, "long.csv");
        ASSERT_TRUE(result.ok) << result.error;
        const FromDisk disk = ReadFromDisk(text);
        ASSERT_TRUE(disk.opened) << disk.openError;
        EXPECT_TRUE(SameFrames(disk.flown, result.flight.frames));
        EXPECT_TRUE(SameFrames(disk.loaded.flight.frames, result.flight.frames));
        ASSERT_EQ(result.flight.frames.size(), static_cast<std::size_t>(kRows));
        for (int i = 1; i <= kRows; ++i) {
            const hsim::FlightFrame& frame = result.flight.frames[static_cast<std::size_t>(i - 1)];
            // ASSERT stops at the first wrong row; EXPECT could print thousands of failures after
            // a single slip.
            ASSERT_EQ(frame.time, i + 0.5) << i;
            ASSERT_EQ(frame.airSpeed, static_cast<float>(i % 300)) << i;
        }
        EXPECT_EQ(ParseFlightCsv(text + "0.1,2" + e, "long.csv")
                      .error.rfind("long.csv:20003:1: time:", 0),
                  0u);
        const FromDisk bad = ReadFromDisk(text + "0.1,2" + e);
        EXPECT_EQ(bad.openError.rfind(bad.path + ":20003:1: time:", 0), 0u) << bad.openError;
    }
}

struct BadFile {
    const char* what;
    const char* text;
    // Only a beginning, so a case may leave out the rest of the wording or give the message whole.
    const char* error; // the start of the message
};

// Lets GoogleTest print a case by its description instead of by the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadFile& bad) {
    return out << bad.what;
}

class FlightCsvBad : public ::testing::TestWithParam<BadFile> {};

TEST_P(FlightCsvBad, NamesFileLineAndColumn) {
    const auto result = ParseFlightCsv(GetParam().text, "bad.csv");
    EXPECT_FALSE(result.ok);
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with the expected text.
    EXPECT_EQ(result.error.rfind(GetParam().error, 0), 0u) << result.error;
}

// Where faults are placed: a missing field at the end of the row, so "0.1" gives column 4; a
// surplus one at its own start, so the 3 in "0.1,2,3" gives column 7; a missing header or missing
// frames on the line where the text ends. The number of fields is checked before their values.
// With several bad values the kind of column decides, not its place: in "x,y,0.1" the air_speed at
// column 3 is reported, not the pitch before it. A CR followed by CR LF makes an empty line, which
// is skipped but counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightCsvBad,
    ::testing::Values(
        BadFile{"empty", "", "bad.csv:1:1: no header"},
        BadFile{"only comments", "# nothing\n", "bad.csv:2:1: no header"},
        BadFile{"header only", "time,air_speed\n", "bad.csv:2:1: no frames"},
        BadFile{"unknown column", "time, airspeed\n0.1,2\n",
                "bad.csv:1:7: unknown column \"airspeed\""},
        BadFile{"duplicate column", "time,roll,roll\n",
                "bad.csv:1:11: column \"roll\" appears twice"},
        BadFile{"no time column", "air_speed\n5\n", "bad.csv:1:1: the header has no \"time\""},
        BadFile{"too few fields", "time,air_speed\n0.1\n", "bad.csv:2:4: expected 2 fields"},
        BadFile{"too many fields", "time,air_speed\n0.1,2,3\n", "bad.csv:2:7: expected 2 fields"},
        BadFile{"not a number", "time,air_speed\n0.1,fast\n", "bad.csv:2:5: air_speed: \"fast\""},
        BadFile{"exponent", "time,air_speed\n0.1,1e3\n", "bad.csv:2:5: air_speed: \"1e3\""},
        BadFile{"too many digits", "time,pitch\n0.1,0.1234567890123456\n", "bad.csv:2:5: pitch:"},
        BadFile{"integer with a point", "time,flaps\n0.1,1.5\n", "bad.csv:2:5: flaps: \"1.5\""},
        BadFile{"integer too large", "time,ground\n0.1,2147483648\n", "bad.csv:2:5: ground:"},
        BadFile{"time not increasing", "time\n0.1\n0.1\n",
                "bad.csv:3:1: time: 0.1 does not come after"},
        BadFile{"time zero", "time\n0\n", "bad.csv:2:1: time: 0 does not come after"},
        BadFile{"empty time", "time,air_speed\n ,3\n", "bad.csv:2:2: time: every row needs a time"},
        BadFile{"unknown event", "time,event\n0.1,pause;land\n",
                "bad.csv:2:11: event: unknown event \"land\""},
        BadFile{"fault after good rows", "time\n0.1\n0.2\n\n# x\nabc\n",
                "bad.csv:6:1: time: \"abc\""},
        // Whole messages from here on: the rows are read in one scan, and
        // only its faults are placed by reading them again field by field.
        BadFile{"fault on a last line without an end", "time,air_speed\n0.1,2\n0.2,x",
                "bad.csv:3:5: air_speed: \"x\" is not a decimal number (digits, an optional "
                "sign and point, at most 15 significant digits)"},
        BadFile{"too few fields on a last line without an end", "time,air_speed\n0.1,2\n0.2",
                "bad.csv:3:4: expected 2 fields as in the header, found 1"},
        BadFile{"CR only: a time going back", "time,air_speed\r0.1,2\r0.05,3\r",
                "bad.csv:3:1: time: 0.05 does not come after the row before (each row is one "
                "frame; times must increase, the first above 0)"},
        BadFile{"CR LF: the CR not taken into the last field", "time,flaps\r\n0.1,1.5\r\n",
                "bad.csv:2:5: flaps: \"1.5\" is not a 32-bit integer"},
        BadFile{"a line ended by a CR before a CR LF", "time,flaps\r\n0.1,1\r\r\n0.2,x\r\n",
                "bad.csv:4:5: flaps: \"x\" is not a 32-bit integer"},
        BadFile{"the count before the values", "time,pitch\nx,y,z\n",
                "bad.csv:2:5: expected 2 fields as in the header, found 3"},
        BadFile{"the values in the order of the columns' kinds, not the file's",
                "pitch,air_speed,time\nx,y,0.1\n",
                "bad.csv:2:3: air_speed: \"y\" is not a decimal number"},
        BadFile{"an unknown event after a known one", "time,event\n0.1,resume land\n",
                "bad.csv:2:12: event: unknown event \"land\" (known: pause, resume, "
                "end-situation, start-situation, aircraft-lost)"},
        BadFile{"a tab inside the events", "time,event\n0.1,pause\tresume\n",
                "bad.csv:2:5: event: unknown event \"pause\tresume\""}));

} // namespace
