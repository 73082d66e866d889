// The reader of the plug-in's recordings: every value exactly as its bits
// say, a cut last row flown up to the whole rows, and a bad file refused with
// its file, line and column.
#include "input/recording.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using hsim::ParseRecording;
using hsim::RecordingEnd;
using hsim::SituationCallback;

namespace {

const std::string kHeader = "#!haptiwing-recording 1\n"
                            "#!date 2024-05-01 20:15:03\n"
                            "#!plugin 1.00, 16/01/2003 - HWD\n"
                            "#!aircraft Cessna\\x20172\n"
                            "#!section Cessna\\x20172\n"
                            "#!section-found 1\n"
                            "#!stick Simulated\\x20Force\\x20Stick\n"
                            "#!stick-axes 2\n";
// Nineteen columns, so a row that leaves fields empty still needs its eighteen commas.
const std::string kColumns =
    "frame_time,situation_active,paused,check,user_aircraft,aircraft,air_speed,vertical_speed,"
    "pitch,heading,roll,on_ground,gear_up,gear_down,flaps,ground,event,ff_state,device\n";
// 3d4ccccd is the float nearest 0.05. There is no earlier row to keep answers from, so everything
// through ground is filled in; event, ff_state and device belong to a single frame and may be
// empty, as the last two are here.
const std::string kFirstRow = "3d4ccccd,1,0,1,1,Cessna\\x20172,00000000,00000000,"
                              "0000000000000000,0000000000000000,0000000000000000,1,0,1,0,1,"
                              "start-situation,,\n";

// Comparing the floats themselves would let -0 pass for 0 and would fail a NaN against itself.
// memcpy reads the bits without the undefined behaviour of a pointer cast.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(Recording, ReadsTheHeaderAndTheFirstRow) {
    // The text after #!end names callbacks that came after the last frame; they go to result.end
    // and add no frame.
    const auto result =
        ParseRecording(kHeader + kColumns + kFirstRow + "#!end end-situation\n", "r.csv");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.header.date, "2024-05-01 20:15:03");
    EXPECT_EQ(result.header.plugin, "1.00, 16/01/2003 - HWD");
    EXPECT_EQ(result.header.aircraft, "Cessna 172");
    EXPECT_TRUE(result.header.sectionFound);
    EXPECT_EQ(result.header.stick, "Simulated Force Stick");
    EXPECT_EQ(result.header.stickAxes, 2);
    ASSERT_EQ(result.frames.size(), 1u);
    const hsim::RecordedFrame& frame = result.frames[0];
    EXPECT_EQ(Bits(frame.frameTime), 0x3d4ccccdu);
    EXPECT_EQ(frame.aircraft, "Cessna 172");
    EXPECT_EQ(frame.values.groundType, 1);
    ASSERT_EQ(frame.callbacks.size(), 1u);
    EXPECT_EQ(frame.callbacks[0], SituationCallback::Start);
    // The start before the first frame is the flight's start, not an event.
    EXPECT_EQ(frame.values.events, 0u);
    EXPECT_EQ(result.end.kind, RecordingEnd::Kind::Whole);
    ASSERT_EQ(result.end.callbacks.size(), 1u);
    EXPECT_EQ(result.end.callbacks[0], SituationCallback::End);
}

// One float and one double column of the second row, and the bits they
// must give.
struct BitCase {
    // Becomes the test's name through the lambda below, so it may hold just letters, digits and
    // underscores and must be unique in the suite.
    const char* what;
    const char* airSpeed; // float bits
    const char* roll;     // double bits
    std::uint32_t airSpeedBits;
    std::uint64_t rollBits;
};

class RecordingBits : public testing::TestWithParam<BitCase> {};

TEST_P(RecordingBits, KeepEveryBit) {
    const BitCase& c = GetParam();
    // Six commas after the zero frame time lead to the seventh column, air_speed; four more lead
    // to the eleventh, roll; the last eight bring the row to nineteen fields.
    const std::string row =
        std::string("00000000,,,,,,") + c.airSpeed + ",,," + "," + c.roll + ",,,,,,,,\n";
    const auto result = ParseRecording(kHeader + kColumns + kFirstRow + row, "bits.csv");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.frames.size(), 2u);
    EXPECT_EQ(Bits(result.frames[1].values.airSpeed), c.airSpeedBits);
    EXPECT_EQ(Bits(result.frames[1].values.roll), c.rollBits);
}

// Each pattern must come through as raw bits. Arithmetic on a signalling NaN gives a quiet one,
// for instance 7f800001 turning into 7fc00001, and a mode that flushes denormals would turn
// 00000001 into 0. Hex digits in upper case must give the same bits as in lower case.
INSTANTIATE_TEST_SUITE_P(
    Values, RecordingBits,
    testing::Values(
        BitCase{"one", "3f800000", "bff0000000000000", 0x3f800000u, 0xbff0000000000000u},
        BitCase{"negative_zero", "80000000", "8000000000000000", 0x80000000u, 0x8000000000000000u},
        BitCase{"smallest_denormals", "00000001", "0000000000000001", 0x00000001u, 1u},
        BitCase{"largest_denormals", "807fffff", "800fffffffffffff", 0x807fffffu,
                0x800fffffffffffffu},
        BitCase{"infinities", "ff800000", "7ff0000000000000", 0xff800000u, 0x7ff0000000000000u},
        BitCase{"quiet_nan_payloads", "7fc12345", "fff8000000abcdef", 0x7fc12345u,
                0xfff8000000abcdefu},
        BitCase{"signalling_nan_payloads", "7f800001", "7ff0000000000001", 0x7f800001u,
                0x7ff0000000000001u},
        BitCase{"upper_case_hex", "3F800000", "BFF0000000000000", 0x3f800000u,
                0xbff0000000000000u}),
    [](const testing::TestParamInfo<BitCase>& info) { return std::string(info.param.what); });

TEST(Recording, EmptyFieldsKeepTheAnswersOfTheRowBefore) {
    // The second row changes some answers and leaves others empty; the third leaves nearly all
    // empty. Their frame times are -1 (bf800000) and a NaN (7fc00000), neither of which may move
    // the time axis.
    const std::string rows = kFirstRow +
                             "bf800000,0,7,0,-5,A\\x2cB\\x00junk,,,,,,,,,-2147483648,,"
                             "end-situation;start-situation,"
                             "00000000:00000a40,create:3=80040201;start:13=80004005\n" +
                             "7fc00000,,0,,,,,,,,,,,,2147483647,,,,\n";
    const auto result = ParseRecording(kHeader + kColumns + rows, "keep.csv");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.frames.size(), 3u);
    const hsim::RecordedFrame& second = result.frames[1];
    EXPECT_EQ(second.situationActive, 0);
    // Any nonzero value counts as paused, yet the number itself is kept and not reduced to 1.
    EXPECT_EQ(second.paused, 7);
    EXPECT_EQ(second.check, 0);
    EXPECT_EQ(second.userAircraft, -5);
    EXPECT_EQ(second.aircraft, "A,B"); // \x00 ends the name
    EXPECT_EQ(second.values.onGround, 1);
    EXPECT_EQ(second.values.flaps, INT32_MIN);
    // The order within the field is kept, which the event bits below cannot show.
    EXPECT_EQ(second.callbacks,
              (std::vector<SituationCallback>{SituationCallback::End, SituationCallback::Start}));
    // Two bits come from the callbacks and two from comparing with the row before: paused went
    // from 0 to 7 and check from 1 to 0.
    EXPECT_EQ(second.values.events,
              unsigned{hsim::kEventPause | hsim::kEventEndSituation | hsim::kEventStartSituation |
                       hsim::kEventAircraftLost});
    EXPECT_TRUE(second.polled);
    // ff_state is RESULT:WORD, and this is the word after the colon.
    EXPECT_EQ(second.pollState, 0xa40u);
    ASSERT_EQ(second.refusals.size(), 2u);
    EXPECT_EQ(second.refusals[0].call, hsim::DeviceRefusal::Call::Create);
    EXPECT_EQ(second.refusals[0].effect, 3);
    // The result is a signed 32-bit number, so 80040201, with its top bit set, must come out
    // negative.
    EXPECT_EQ(second.refusals[0].result, static_cast<std::int32_t>(0x80040201u));
    EXPECT_EQ(second.refusals[1].call, hsim::DeviceRefusal::Call::Start);
    EXPECT_EQ(second.refusals[1].effect, 13);
    const hsim::RecordedFrame& third = result.frames[2];
    EXPECT_EQ(third.situationActive, 0);
    EXPECT_EQ(third.check, 0); // kept, so no new lost aircraft is marked
    // paused goes from 7 to 0, which is the resume. Callbacks do not carry over from the row
    // before, or the end and start bits would be set here again.
    EXPECT_EQ(third.values.events, unsigned{hsim::kEventResume});
    EXPECT_EQ(third.values.flaps, INT32_MAX);
    // An empty ff_state means no poll in this frame, and an empty device no refusal; unlike the
    // answers, neither is kept.
    EXPECT_FALSE(third.polled);
    EXPECT_TRUE(third.refusals.empty());
    // The time axis adds the frame times that move time on: 0.05 only.
    EXPECT_EQ(third.values.time, static_cast<double>(0.05f));
}

// How a recording's file ends.
struct EndCase {
    const char* what;
    std::string tail; // after the header, the columns and the first row
    std::size_t frames;
    RecordingEnd::Kind kind;
    // The line of the end mark or of the last row, whole or cut: 10 when nothing follows the first
    // row, otherwise 11.
    std::size_t line;
    // True in the cases where the last row lacks fields; that row gives no frame.
    bool cutWithinRow;
};

class RecordingEnds : public testing::TestWithParam<EndCase> {};

TEST_P(RecordingEnds, FlyTheWholeRowsAndSayWhereTheFileEnds) {
    const EndCase& c = GetParam();
    const auto result = ParseRecording(kHeader + kColumns + kFirstRow + c.tail, "end.csv");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.frames.size(), c.frames);
    EXPECT_EQ(result.end.kind, c.kind);
    EXPECT_EQ(result.end.line, c.line);
    EXPECT_EQ(result.end.cutWithinRow, c.cutWithinRow);
}

// A last row without its line end counts when it has all nineteen fields: eighteen commas make a
// second frame, although the file is still Cut. Broken off earlier it is dropped, and a malformed
// piece at the break, such as \x2 or 00000000:0000, is no fault. An end mark needs no line end.
INSTANTIATE_TEST_SUITE_P(
    Ends, RecordingEnds,
    testing::Values(EndCase{"whole", "#!end\n", 1, RecordingEnd::Kind::Whole, 11, false},
                    EndCase{"whole_without_line_end", "#!end end-situation", 1,
                            RecordingEnd::Kind::Whole, 11, false},
                    EndCase{"stopped", "#!stopped the recording reached 512 MiB\n", 1,
                            RecordingEnd::Kind::Stopped, 11, false},
                    EndCase{"cut_after_a_whole_row", "", 1, RecordingEnd::Kind::Cut, 10, false},
                    EndCase{"cut_within_a_row", "3d4ccccd,1,0,1,1,Cessna\\x20172,0000", 1,
                            RecordingEnd::Kind::Cut, 11, true},
                    EndCase{"cut_within_a_bit_pattern", "3d4ccccd,,,,,,,,,,,,,,,,,00000000:0000", 1,
                            RecordingEnd::Kind::Cut, 11, true},
                    EndCase{"whole_row_without_its_line_end", "3d4ccccd,,,,,,,,,,,,,,,,,,", 2,
                            RecordingEnd::Kind::Cut, 11, false},
                    EndCase{"cut_in_a_name_escape", "3d4ccccd,,,,,Cessna\\x2", 1,
                            RecordingEnd::Kind::Cut, 11, true}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });

// A file the reader refuses, and the start of its error.
struct FaultCase {
    const char* what;
    std::string text;
    const char* error;
};

class RecordingFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(RecordingFaults, AreRefusedWithTheirPlace) {
    const FaultCase& c = GetParam();
    const auto result = ParseRecording(c.text, "bad.csv");
    ASSERT_FALSE(result.ok);
    // Compares as many characters as the expected text has. substr stops at the end of a shorter
    // error, so that one fails the comparison and does not throw.
    EXPECT_EQ(result.error.substr(0, std::strlen(c.error)), c.error) << result.error;
    EXPECT_TRUE(result.frames.empty());
}

// Globals of one file are initialised from top to bottom, so this must stay below the two strings
// it joins.
const std::string kRows = kColumns + kFirstRow;

// Places are line:column, counted from 1, and point at the faulty piece: in
// "3d4ccccd,start-situation;pause" the event field begins at column 10 but pause at 26. Something
// lacking is placed where the text ends: two lines without a row give 3:1, and the ten characters
// of "3d4ccccd,1" give column 11. That short row is refused, unlike a cut one, because its line
// end is there.
INSTANTIATE_TEST_SUITE_P(
    Faults, RecordingFaults,
    testing::Values(
        FaultCase{"empty", "", "bad.csv:1:1: an empty file is not a recording"},
        FaultCase{"not_a_recording", "time,air_speed\n0.1,5\n", "bad.csv:1:1: not a recording"},
        FaultCase{"newer_version", "#!haptiwing-recording 2\n" + kRows,
                  "bad.csv:1:23: recording version \"2\" is not known"},
        FaultCase{"version_not_a_number", "#!haptiwing-recording one\n" + kRows,
                  "bad.csv:1:23: recording version \"one\""},
        FaultCase{"no_column_line", "#!haptiwing-recording 1\n#!date x\n",
                  "bad.csv:3:1: no header"},
        FaultCase{"no_rows", "#!haptiwing-recording 1\n" + kColumns, "bad.csv:3:1: no frames"},
        FaultCase{"section_found_not_a_flag",
                  "#!haptiwing-recording 1\n#!section-found yes\n" + kRows,
                  "bad.csv:2:17: section-found: \"yes\" is not 0 or 1"},
        FaultCase{"three_stick_axes", "#!haptiwing-recording 1\n#!stick-axes 3\n" + kRows,
                  "bad.csv:2:14: stick-axes"},
        FaultCase{"raw_blank_in_a_name", "#!haptiwing-recording 1\n#!stick Force Stick\n" + kRows,
                  "bad.csv:2:14: byte 0x20 must be written \\x20"},
        FaultCase{"bad_escape", "#!haptiwing-recording 1\n#!aircraft A\\x2g\n" + kRows,
                  "bad.csv:2:13: \\ must begin \\xHH"},
        FaultCase{"time_column", "#!haptiwing-recording 1\ntime,air_speed\n0.1,00000000\n",
                  "bad.csv:2:1: unknown column \"time\" of a recording"},
        FaultCase{"column_twice", "#!haptiwing-recording 1\nframe_time,paused,paused\n",
                  "bad.csv:2:19: column \"paused\" appears twice"},
        FaultCase{"no_frame_time", "#!haptiwing-recording 1\npaused\n0\n",
                  "bad.csv:2:1: the header has no \"frame_time\" column"},
        FaultCase{"end_before_columns", "#!haptiwing-recording 1\n#!end\n",
                  "bad.csv:2:1: #!end before the line naming the columns"},
        FaultCase{"first_row_leaves_an_answer_out",
                  "#!haptiwing-recording 1\nframe_time,paused\n3d4ccccd,\n",
                  "bad.csv:3:10: paused: the first row gives every answer"},
        FaultCase{"short_bit_pattern",
                  "#!haptiwing-recording 1\nframe_time,air_speed\n3d4ccccd,3f80000\n",
                  "bad.csv:3:10: air_speed: \"3f80000\" is not a float's bit pattern"},
        FaultCase{"float_for_a_double",
                  "#!haptiwing-recording 1\nframe_time,pitch\n3d4ccccd,3f800000\n",
                  "bad.csv:3:10: pitch: \"3f800000\" is not a double's bit pattern"},
        FaultCase{"integer_beyond_32_bits",
                  "#!haptiwing-recording 1\nframe_time,flaps\n3d4ccccd,2147483648\n",
                  "bad.csv:3:10: flaps: \"2147483648\" is not a 32-bit integer"},
        FaultCase{"pause_as_an_event",
                  "#!haptiwing-recording 1\nframe_time,event\n3d4ccccd,start-situation;pause\n",
                  "bad.csv:3:26: event: unknown callback \"pause\""},
        FaultCase{"state_without_its_word",
                  "#!haptiwing-recording 1\nframe_time,ff_state\n3d4ccccd,00000000\n",
                  "bad.csv:3:10: ff_state: \"00000000\" is not RESULT:WORD"},
        FaultCase{"fourteenth_effect",
                  "#!haptiwing-recording 1\nframe_time,device\n3d4ccccd,start:14=80004005\n",
                  "bad.csv:3:10: device: \"start:14=80004005\": N must be an effect's place"},
        FaultCase{
            "unknown_refusal",
            "#!haptiwing-recording 1\nframe_time,device\n3d4ccccd,create:1=80004005;stop:2=0\n",
            "bad.csv:3:28: device: \"stop:2=0\" is not create:N=RESULT"},
        FaultCase{"fields_missing_in_a_whole_row", kHeader + kRows + "3d4ccccd,1\n",
                  "bad.csv:11:11: expected 19 fields as in the header, found 2"},
        FaultCase{"cut_row_before_the_last", kHeader + kRows + "3d4ccccd,1\n" + kFirstRow,
                  "bad.csv:11:11: expected 19 fields"},
        FaultCase{"row_after_the_end", kHeader + kRows + "#!end\n" + kFirstRow,
                  "bad.csv:12:1: a row after the recording's end line"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.what); });

} // namespace
