// CLogFile on its own: the header, the line shapes and limits, and what it
// does when its file cannot be written.
#include "support/log_file.h"
#include "tests/common/case_name.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::LogLines;
using testing_support::ReadFile;
using testing_support::WorkDir;

namespace {

using testing_support::operator<<;

// Built separately from CLogFile, so comparing the whole file catches any changed byte. The
// version is on the third line, after the dashed title and the computer name.
std::string Header(const std::string& version) {
    return "-------- Haptiwing log -------\r\n" + testing_support::ComputerName() +
           ", \r\nVyro_Haptiwing version : " + version + "\r\n";
}

class LogFile : public ::testing::Test {
protected:
    WorkDir dir;
};

TEST_F(LogFile, FirstLineTruncatesTheOldFileAndWritesTheHeader) {
    // The old content makes truncation visible: if the first write appended, these two lines would
    // stand before the header.
    testing_support::WriteFile(dir.logPath(), "an old log\r\nof two lines\r\n");
    CLogFile log(dir.logPath().c_str(), "1.00");
    EXPECT_NE(log.Write("first"), 0);
    // The second write has to append without a header, or the comparison below loses "first" or
    // finds two headers.
    EXPECT_NE(log.Write("second"), 0);
    EXPECT_EQ(ReadFile(dir.logPath()), Header("1.00") + "first\r\nsecond\r\n");
}

struct MessageCase {
    const char* name;
    std::string message;
    std::string line; // what the file holds for it, without CR LF
};

class LogFileMessage : public LogFile, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(LogFileMessage, IsWrittenAsOneLineEndingInCrLf) {
    CLogFile log(dir.logPath().c_str(), "v");
    EXPECT_NE(log.Write(GetParam().message.c_str()), 0);
    EXPECT_EQ(ReadFile(dir.logPath()), Header("v") + GetParam().line + "\r\n");
}

// The limit is 257 characters, CR LF not counted: 257 pass whole, while 300 and 5000 both come out
// as 257. An empty message still gives a line, holding just CR LF.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LogFileMessage,
    ::testing::Values(MessageCase{"Empty", "", ""},
                      MessageCase{"Longest", std::string(257, 'a'), std::string(257, 'a')},
                      MessageCase{"TooLongIsCut", std::string(300, 'b'), std::string(257, 'b')},
                      MessageCase{"FarTooLongIsCut", std::string(5000, 'c'),
                                  std::string(257, 'c')}),
    testing_support::CaseName());

TEST_F(LogFile, NullVersionLeavesTheVersionLabelAlone) {
    CLogFile log(dir.logPath().c_str(), nullptr);
    log.Write("x");
    EXPECT_EQ(LogLines(ReadFile(dir.logPath()))[2], "Vyro_Haptiwing version : ");
}

TEST_F(LogFile, VersionTextLongerThanItsFieldIsCut) {
    // The temporary string dies at the end of this statement, before Write puts out the header, so
    // the log must keep its own copy. Of the 60 characters 47 remain.
    CLogFile log(dir.logPath().c_str(), std::string(60, 'v').c_str());
    log.Write("x");
    EXPECT_EQ(LogLines(ReadFile(dir.logPath()))[2],
              "Vyro_Haptiwing version : " + std::string(47, 'v'));
}

TEST_F(LogFile, WithoutAPathNothingIsEverWritten) {
    CLogFile nullPath(nullptr, "v");
    CLogFile emptyPath("", "v");
    EXPECT_EQ(nullPath.Write("x"), 0);
    EXPECT_EQ(emptyPath.Write("x"), 0);
    EXPECT_FALSE(dir.LogExists());
}

TEST_F(LogFile, PathLongerThanItsFieldIsNotCutIntoAnotherName) {
    // 259 characters fit; the 260-character path must not become its own
    // first 259 characters, which name another file.
    const std::string longPath = std::string("Modules/Pc/") + std::string(249, 'p');
    // "Modules/Pc/" is 11 characters, and 249 more make 260, one past the limit.
    ASSERT_EQ(longPath.size(), 260u);
    CLogFile log(longPath.c_str(), "v");
    EXPECT_EQ(log.Write("x"), 0);
    EXPECT_FALSE(std::filesystem::exists(longPath.substr(0, 259)));
}

TEST_F(LogFile, FileDeletedAfterTheFirstLineIsNotRecreated) {
    CLogFile log(dir.logPath().c_str(), "v");
    ASSERT_NE(log.Write("first"), 0);
    std::filesystem::remove(dir.logPath());
    // Once the first line is written, a later write needs the file to exist; it returns 0 instead
    // of creating a new one without a header.
    EXPECT_EQ(log.Write("second"), 0);
    EXPECT_FALSE(dir.LogExists());
}

TEST_F(LogFile, FirstWriteThatCannotOpenIsRetriedWithTheHeader) {
    std::filesystem::remove_all("Modules");
    CLogFile log(dir.logPath().c_str(), "v");
    // The failed write must not use up the header: the next one that opens the file still writes
    // it. The message itself is lost, not queued.
    EXPECT_EQ(log.Write("lost"), 0);
    std::filesystem::create_directories("Modules/Pc");
    EXPECT_NE(log.Write("kept"), 0);
    EXPECT_EQ(ReadFile(dir.logPath()), Header("v") + "kept\r\n");
}

TEST_F(LogFile, WritersSkipTheLogWhenThereIsNone) {
    ASSERT_EQ(g_pLog, nullptr);
    // These two calls have no result to check; they pass by returning with g_pLog null.
    LogWrite("nowhere");
    LogFormat("nowhere %d", 1);

    g_pLog = new CLogFile(dir.logPath().c_str(), "v");
    LogFormat("%s : %d", "GetActiveWindow( )", -42);
    LogFormat("%s", std::string(400, 'w').c_str());
    delete g_pLog;
    // g_pLog is global, so it must be null again for any test that expects no log.
    g_pLog = nullptr;
    EXPECT_EQ(ReadFile(dir.logPath()),
              Header("v") + "GetActiveWindow( ) : -42\r\n" + std::string(257, 'w') + "\r\n");
}

} // namespace
