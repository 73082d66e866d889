// A recording at its size limit, with a limit small enough to reach: the rows
// that fit are written whole, the first that would pass the limit with the
// closing line is not, the closing line is, and the file stays within it.
#include "recorder/recording_size_limit.h"

#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingSizeLimit : public ::testing::Test {
protected:
    testing_support::WorkDir dir;
    std::string path = dir.directory() + "/limited.csv";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    std::uint64_t written = 0;

    ~RecordingSizeLimit() override { CloseFile(); }

    RowsWritten Write(const std::string& rows, std::uint64_t limit) {
        return WriteRowsWithin(file, written, rows.data(), rows.size(), limit);
    }
    void CloseFile() {
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
    }
};

TEST_F(RecordingSizeLimit, TheRowsThatWouldPassTheLimitGiveWayToTheClosingLine) {
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string closing = kSizeLimitLine;
    const std::string rows(20, ',');
    // Room for two batches of rows and the closing line with a byte to spare.
    const std::uint64_t limit = 2 * rows.size() + closing.size() + 1;
    EXPECT_EQ(Write(rows, limit), RowsWritten::Written);
    EXPECT_EQ(Write("", limit), RowsWritten::Written);
    EXPECT_EQ(Write(rows, limit), RowsWritten::Written);
    EXPECT_EQ(written, 2 * rows.size());
    EXPECT_EQ(Write(",", limit), RowsWritten::Stopped);
    EXPECT_EQ(written, 2 * rows.size() + closing.size());
    CloseFile();
    EXPECT_EQ(testing_support::ReadFile(path), rows + rows + closing);
}

TEST_F(RecordingSizeLimit, RowsAtTheLimitAreNotWrittenAndAFailedWriteIsSaid) {
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string closing = kSizeLimitLine;
    // Rows that would fill the file to the limit leave no room for the line.
    EXPECT_EQ(Write(std::string(10, ','), 10 + closing.size()), RowsWritten::Stopped);
    CloseFile();
    EXPECT_EQ(testing_support::ReadFile(path), closing);
    std::uint64_t none = 0;
    EXPECT_EQ(WriteRowsWithin(INVALID_HANDLE_VALUE, none, ",", 1, 1000), RowsWritten::Failed);
    EXPECT_EQ(none, 0u);
}

} // namespace
