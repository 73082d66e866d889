// The text of a recording: names escaped byte for byte, aircraft names made
// safe file names, the names the retention recognises, and rows that keep
// every bit of the host's answers while leaving out what did not change.
#include "recorder/recording_folder.h"
#include "recorder/recording_row.h"
#include "recorder/recording_text.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// An escaped byte takes four characters, so the buffer holds at least 128 input bytes. The result
// is cut by Size, since the writer's text is not taken to end in a null.
std::string Escaped(const std::string& bytes) {
    char text[512];
    RecordingText out(text, sizeof text);
    out.Escaped(bytes.data(), bytes.size());
    return std::string(text, out.Size());
}

// Bytes from ! to ~ pass unchanged, except the comma, which separates fields, and the backslash,
// which starts an escape. The space is escaped too, so padding stays visible. An empty name
// becomes \x00, because a blank field in a row means no change.
TEST(RecordingText, NamesAreEscapedByteForByte) {
    const struct {
        std::string name;
        const char* written;
    } cases[] = {
        {"Cessna 172", "Cessna\\x20172"},
        {"a,b\\c", "a\\x2cb\\x5cc"},
        {" padded ", "\\x20padded\\x20"},
        {std::string("\x01\x7f\xe9", 3), "\\x01\\x7f\\xe9"},
        {"", "\\x00"},
        {"!~", "!~"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escaped(c.name), c.written) << c.name;
    }
}

// Four of the six characters fit, and they fill the buffer with no room for a terminator, so the
// text is read by its length.
TEST(RecordingText, AFullBufferKeepsWhatFitsAndSaysSo) {
    char text[4];
    RecordingText out(text, sizeof text);
    out.Text("abcdef");
    EXPECT_EQ(out.Size(), 4u);
    EXPECT_TRUE(out.Overflowed());
    EXPECT_EQ(std::string(text, 4), "abcd");
}

// The smallest value has no positive counterpart in 32 bits, so a writer that simply negates it
// would fail here.
TEST(RecordingText, IntegersCoverTheWhole32BitRange) {
    char text[64];
    RecordingText out(text, sizeof text);
    out.Int(std::numeric_limits<std::int32_t>::min());
    out.Char(' ');
    out.Int(std::numeric_limits<std::int32_t>::max());
    out.Char(' ');
    out.Int(0);
    EXPECT_EQ(std::string(text, out.Size()), "-2147483648 2147483647 0");
}

std::string SafeName(const std::string& name) {
    // One byte more than the longest safe name, for the terminator that the conversion to a string
    // relies on.
    char safe[kSafeNameSize + 1];
    SafeFileName(name.data(), name.size(), safe);
    return safe;
}

// A run of unsuitable characters becomes a single underscore, and none is left at either end:
// "../../Windows/System32" gives "Windows_System32". A name with nothing usable becomes
// "aircraft", and a long one is cut.
TEST(RecordingFileName, AnyAircraftNameBecomesASafeFileName) {
    const struct {
        std::string name;
        const char* file;
    } cases[] = {
        {"Cessna 172", "Cessna_172"},
        {"../../Windows/System32", "Windows_System32"},
        {"C:\\boot.ini", "C_boot_ini"},
        {"CON", "CON"}, // behind the date it names no device
        {"..", "aircraft"},
        {"", "aircraft"},
        {std::string("A\0B", 3), "A_B"},
        {"\x1b[31mred\x07", "31mred"},
        {"Spitfire Mk.\xe9 IX", "Spitfire_Mk_IX"},
        {std::string(100, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeName(c.name), c.file) << c.name;
    }
}

TEST(RecordingFileName, NamesTheDateTimeAndAircraftBelowTheFolder) {
    RecordingPath folder = "/w/Modules/Pc/Haptiwing-flights";
    // SYSTEMTIME has the day of the week between month and day, so 3 is Wednesday and 1 is the
    // day, giving 20240501-070509-042.
    const SYSTEMTIME t = {2024, 5, 3, 1, 7, 5, 9, 42};
    RecordingPath file;
    // The returned offset is where the file name starts within the path, which lets the name be
    // checked without its folder.
    const std::size_t at = RecordingFilePath(folder, t, "F/A-18 \"Hornet\"", 15, file);
    EXPECT_STREQ(file, "/w/Modules/Pc/Haptiwing-flights/20240501-070509-042_F_A-18_Hornet.csv");
    EXPECT_TRUE(IsRecordingName(file + at));
}

// Each refused name breaks the form in its own way: no date, an empty aircraft part, another
// extension, a date of seven digits, a space, or something after the extension. Retention must not
// take such files for recordings.
TEST(RecordingFileName, OnlyNamesOfTheRecordingsFormCountAsRecordings) {
    EXPECT_TRUE(IsRecordingName("20240501-070509-042_aircraft.csv"));
    EXPECT_TRUE(IsRecordingName("20240501-070509-042_F_A-18.csv"));
    for (const char* other : {"flight.csv", "20240501-070509-042_.csv", "20240501-070509-042_a.txt",
                              "2024050-070509-042_a.csv", "20240501-070509-042_a b.csv",
                              "20240501-070509-042_a.csv.bak"}) {
        EXPECT_FALSE(IsRecordingName(other)) << other;
    }
}

// The limit lies between 160 and 170 characters of working directory. A refusal also empties the
// path that the earlier call filled, so no stale folder is left to use.
TEST(RecordingFileName, AWorkingDirectoryTooDeepForTheFileIsRefused) {
    RecordingPath folder;
    EXPECT_TRUE(RecordingsFolderPath(std::string(160, 'd').c_str(), folder));
    EXPECT_FALSE(RecordingsFolderPath(std::string(170, 'd').c_str(), folder));
    EXPECT_STREQ(folder, "");
}

template <typename T>
std::uint64_t Bits(T value) {
    // Starting from zero matters for 4-byte values: the copy fills only part of the 8 bytes, and
    // the rest must not be random.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// Tests fill in a frame, then call Row to write it. The row writer compares the frame with the
// carried answers and updates them, so each row depends on those written before it in the same
// test.
class RecordingRows : public ::testing::Test {
protected:
    FrameNotes frame = {};
    HostAnswers carried = {};

    // The mask marks the answer as asked in this frame; a value stored without its bit does not
    // count as a new answer.
    void Ask(int answer, std::uint64_t bits) {
        frame.answers.bits[answer] = bits;
        frame.asked |= 1u << answer;
    }

    std::string Row(bool first) {
        char text[kLongestRow];
        RecordingText out(text, sizeof text);
        WriteRecordingRow(out, frame, carried, first);
        EXPECT_FALSE(out.Overflowed());
        // Only the marks and counts are cleared, as for a new frame. The carried answers must
        // survive, or later rows could not leave out unchanged values.
        frame.asked = 0;
        frame.eventCount = 0;
        frame.polled = false;
        frame.refusalCount = 0;
        return std::string(text, out.Size());
    }

    static constexpr int kSpeed = AnswerOf(host_slot::kGetObjectSpeed);
    // The second argument picks one component of the orientation, and 0 is the one in the pitch
    // column.
    static constexpr int kPitch = AnswerOf(host_slot::kGetObjectOrientation, 0);
    static constexpr int kFlaps = AnswerOf(host_slot::kSendMessage);
};

// With no aircraft section and no stick, their header lines are left out entirely, while the
// column line is still written.
TEST_F(RecordingRows, TheColumnsFollowTheFlightValuesTable) {
    char text[kLongestRow];
    RecordingText out(text, sizeof text);
    const RecordingHeader header = {
        {2024, 5, 3, 1, 20, 15, 3, 0}, "1.00", false, nullptr, "", false, nullptr, 0};
    WriteRecordingHeader(out, header);
    EXPECT_EQ(std::string(text, out.Size()),
              "#!haptiwing-recording 1\n#!date 2024-05-01 20:15:03\n#!plugin 1.00\n"
              "frame_time,situation_active,paused,check,user_aircraft,aircraft,air_speed,"
              "vertical_speed,pitch,heading,roll,on_ground,gear_up,gear_down,flaps,ground,event,"
              "ff_state,device\n");
}

TEST_F(RecordingRows, TheFirstRowHasEveryFieldAndLaterRowsOnlyChanges) {
    Ask(kFrameTimeAnswer, Bits(0.05f));
    Ask(kSpeed, Bits(1.0f));
    frame.events[frame.eventCount++] = HostEvent::StartSituation;
    EXPECT_EQ(Row(true), "3d4ccccd,0,0,0,0,\\x00,3f800000,00000000,0000000000000000,"
                         "0000000000000000,0000000000000000,0,0,0,0,0,start-situation,,\n");
    // The same frame time is asked again and stays blank, while the speed goes from 3f800000 to
    // 40000000, the bits of 1 and 2.
    Ask(kFrameTimeAnswer, Bits(0.05f));
    Ask(kSpeed, Bits(2.0f));
    EXPECT_EQ(Row(false), ",,,,,,40000000,,,,,,,,,,,,\n");
}

TEST_F(RecordingRows, EveryBitOfAnOddValueIsKept) {
    // The first row writes every field, so it is used up here to leave only changes in the rows
    // under test.
    Row(true);
    Ask(kFrameTimeAnswer, Bits(-std::numeric_limits<float>::quiet_NaN()));
    Ask(kSpeed, Bits(std::numeric_limits<float>::denorm_min()));
    Ask(kPitch, Bits(-0.0));
    Ask(kFlaps, Bits(std::numeric_limits<std::int32_t>::min()) & 0xFFFFFFFFu);
    EXPECT_EQ(Row(false), "ffc00000,,,,,,00000001,,8000000000000000,,,,,,-2147483648,,,,\n");
    // -0 after -0 is no change; +0 after -0 is one.
    Ask(kPitch, Bits(-0.0));
    EXPECT_EQ(Row(false), ",,,,,,,,,,,,,,,,,,\n");
    // The two zeros compare equal as numbers, so this change shows only when the bits are
    // compared.
    Ask(kPitch, Bits(0.0));
    EXPECT_EQ(Row(false), ",,,,,,,,0000000000000000,,,,,,,,,,\n");
}

TEST_F(RecordingRows, PollsRefusalsAndEventsHaveTheirFields) {
    Row(true);
    frame.events[frame.eventCount++] = HostEvent::EndSituation;
    frame.events[frame.eventCount++] = HostEvent::StartSituation;
    frame.polled = true;
    frame.pollResult = 0x80004001u;
    frame.pollState = 0xa40;
    // The flag chooses between create and start, followed by the count of that call and its
    // result; several refusals are joined with semicolons, as the events are.
    frame.refusals[frame.refusalCount++] = {false, 2, 0x80040201u};
    frame.refusals[frame.refusalCount++] = {true, 13, 0x80004005u};
    EXPECT_EQ(Row(false), ",,,,,,,,,,,,,,,,end-situation;start-situation,80004001:00000a40,"
                          "create:2=80040201;start:13=80004005\n");
}

TEST_F(RecordingRows, TheAircraftNameIsWrittenWhenItChanges) {
    Row(true);
    const int name = kAircraftAnswer;
    // The name has its own bytes and length instead of a slot in the bits array, so Ask cannot set
    // it and the mask is marked by hand. The three bytes are copied without a terminator.
    std::memcpy(frame.answers.aircraft.bytes, "A,B", 3);
    frame.answers.aircraft.length = 3;
    frame.asked |= 1u << name;
    EXPECT_EQ(Row(false), ",,,,,A\\x2cB,,,,,,,,,,,,,\n");
    // Asking for the same name again leaves the field blank, just as with the numbers.
    frame.asked |= 1u << name;
    EXPECT_EQ(Row(false), ",,,,,,,,,,,,,,,,,,\n");
}

} // namespace
