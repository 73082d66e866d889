// Flight files: what a good file gives, and that a bad one is refused with
// the file, line and column of the fault.
#include "input/flight_csv.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using hsim::Flight;
using hsim::ParseFlightCsv;

namespace {

TEST(FlightCsv, ReadsEveryColumnInAnyOrderWithCommentsAndBlankLines) {
    const std::string text = "# a short hop\n"
                             "\n"
                             "phase,time,air_speed,vertical_speed,pitch,heading,roll,on_ground,"
                             "gear_up,gear_down,flaps,ground,event\r\n"
                             "taxi,0.5,12.5,0,0,0,0,1,0,1,0,4,\r\n"
                             "taxi,1.0,20,-0.25,0.01,1.5,-0.125,1,0,1,2,1,pause;resume\n"
                             "air,1.25,130,3.5,0.1,0,0.2,0,0,0,3,1,aircraft-lost\n";
    const auto result = ParseFlightCsv(text, "hop.csv");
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
    EXPECT_EQ(flight.phases[1].firstFrame, 2u);
    EXPECT_EQ(hsim::FrameTime(flight, 0), 0.5f);
    EXPECT_EQ(hsim::FrameTime(flight, 2), 0.25f);
}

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
    const auto mixed = ParseFlightCsv("time,air_speed\r0.1,5\r\n0.2,6\n0.3,7", "mixed.csv");
    ASSERT_TRUE(mixed.ok) << mixed.error;
    EXPECT_EQ(mixed.flight.frames.size(), 3u);
}

// The file is read a block at a time: rows that straddle two blocks, a
// comment line longer than a block and a fault far into the file.
TEST(FlightCsv, LinesAcrossAndLongerThanTheReadBlocksReadWhole) {
    const std::string longComment = "# " + std::string(200000, 'x');
    for (const std::string e : {"\n", "\r\n", "\r"}) {
        std::string text = longComment + e + "time,air_speed" + e;
        constexpr int kRows = 20000; // about 300 kB: rows cross several blocks
        for (int i = 1; i <= kRows; ++i) {
            text += std::to_string(i) + ".5," + std::to_string(i % 300) + e;
        }
        const auto result = ParseFlightCsv(text, "long.csv");
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_EQ(result.flight.frames.size(), static_cast<std::size_t>(kRows));
        for (int i = 1; i <= kRows; ++i) {
            const hsim::FlightFrame& frame = result.flight.frames[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(frame.time, i + 0.5) << i;
            ASSERT_EQ(frame.airSpeed, static_cast<float>(i % 300)) << i;
        }
        EXPECT_EQ(ParseFlightCsv(text + "0.1,2" + e, "long.csv")
                      .error.rfind("long.csv:20003:1: time:", 0),
                  0u);
    }
}

TEST(FlightCsv, DecimalsReadTheSameDoubleAsTheCompiler) {
    const auto result = ParseFlightCsv("time,pitch,roll\n0.1,0.3,-123.456789012345\n", "x.csv");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.flight.frames[0].time, 0.1);
    EXPECT_EQ(result.flight.frames[0].pitch, 0.3);
    EXPECT_EQ(result.flight.frames[0].roll, -123.456789012345);
}

struct BadFile {
    const char* what;
    const char* text;
    const char* error; // the start of the message
};

std::ostream& operator<<(std::ostream& out, const BadFile& bad) {
    return out << bad.what;
}

class FlightCsvBad : public ::testing::TestWithParam<BadFile> {};

TEST_P(FlightCsvBad, NamesFileLineAndColumn) {
    const auto result = ParseFlightCsv(GetParam().text, "bad.csv");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.rfind(GetParam().error, 0), 0u) << result.error;
}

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
                "bad.csv:6:1: time: \"abc\""}));

} // namespace
