// The plug-in as the host sees it at load, initialisation and kill: exports,
// the records DLLInit fills, the log it writes and the object callbacks.
// Everything goes through a freshly loaded copy of the real library.
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "tests/common/case_name.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using standin::PluginSession;
using standin::StandInHost;
using testing_support::LogLines;
using testing_support::WorkDir;

namespace {

using testing_support::operator<<;

// Expected in two places, the log's third line and the text at offset 384 of the info record, so a
// change here affects both checks.
const char kVersion[] = "1.00, 16/01/2003 - HWD";

std::vector<std::string> Header() {
    return {"-------- Haptiwing log -------", testing_support::ComputerName() + ", ",
            std::string("Vyro_Haptiwing version : ") + kVersion};
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Members are built in this order and destroyed in reverse. The session is built from the host, so
// the host has to be declared before it.
class PluginLifecycle : public ::testing::Test {
protected:
    WorkDir dir;
    StandInHost host;
    PluginSession plugin{host};

    // A fatal failure in SetUp keeps the test body from running, so no test calls into a library
    // that did not load.
    void SetUp() override { ASSERT_TRUE(plugin.loaded()) << plugin.error(); }

    // These three lines follow the three of Header(), which makes six in the log after a plain
    // Start().
    std::vector<std::string> InitLines() const {
        return {"===== DLLInit( ) START =====", dir.iniPath(), "UseJoystickState == 0"};
    }
};

// Start() is not called here: the library is only loaded, so the number can be seen both before
// and after InitPrivate.
TEST_F(PluginLifecycle, ReferenceNumberIsZeroUntilInitPrivateStoresIt) {
    EXPECT_EQ(plugin.exports().DLLGetReferenceNumber(), 0u);
    EXPECT_EQ(plugin.InitPrivate(0xDEADBEEF), 0xDEADBEEFu);
    EXPECT_EQ(plugin.exports().DLLGetReferenceNumber(), 0xDEADBEEFu);
    EXPECT_EQ(plugin.exports().DLLGetSDKVersion(), 200);
}

TEST_F(PluginLifecycle, PluginInfoGetsFiveTextsAndTheValueAndNothingElse) {
    // Filled before Start(), so that a byte the plug-in leaves alone still reads 0xFF afterwards.
    std::memset(&plugin.info, 0xFF, sizeof plugin.info);
    ASSERT_EQ(plugin.Start(), 1);

    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&plugin.info);
    // Each text has a field of 128 bytes, so the five end at 640, where the value is read below.
    const struct {
        std::size_t offset;
        const char* text;
    } texts[] = {{0, "Vyro_Haptiwing.DLL"},
                 {128, "myself"},
                 {256, "Haptiwing developers"},
                 {384, kVersion},
                 {512, " "}};
    for (const auto& field : texts) {
        SCOPED_TRACE(field.text);
        const std::size_t length = std::strlen(field.text);
        // The extra byte compares the terminating zero too.
        EXPECT_EQ(std::memcmp(bytes + field.offset, field.text, length + 1), 0);
        // The rest of the field has to be untouched: for "myself", bytes 128 to 134 are compared
        // and 135 to 255 must still be 0xFF. A copy that pads with zeros, as strncpy does, would
        // fail here.
        for (std::size_t i = field.offset + length + 1; i < field.offset + 128; ++i) {
            ASSERT_EQ(bytes[i], 0xFF) << "byte " << i;
        }
    }
    std::int32_t value;
    std::memcpy(&value, bytes + 640, sizeof value);
    EXPECT_EQ(value, 100);
}

TEST_F(PluginLifecycle, PluginCallbacksGetExactlyTheirSixFields) {
    std::memset(&plugin.callbacks, 0xCD, sizeof plugin.callbacks);
    ASSERT_EQ(plugin.Start(), 1);

    const std::size_t ptr = sizeof(void*);
    // Offsets are slot numbers times the pointer size, so the test holds for 32-bit and 64-bit
    // builds alike.
    const std::vector<std::size_t> written = {0 * ptr, 1 * ptr, 2 * ptr,
                                              4 * ptr, 6 * ptr, 30 * ptr};
    // With 4-byte pointers the slots are also pinned as plain byte offsets.
    if (ptr == 4) {
        EXPECT_EQ(written, (std::vector<std::size_t>{0, 4, 8, 16, 24, 120}));
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&plugin.callbacks);
    // Walks the record as an array of pointers, so a write to a slot outside the list is found as
    // well as a missing one.
    for (std::size_t offset = 0; offset < sizeof plugin.callbacks; offset += ptr) {
        void* field;
        std::memcpy(&field, bytes + offset, ptr);
        void* pattern;
        std::memset(&pattern, 0xCD, ptr);
        const bool isWritten = std::find(written.begin(), written.end(), offset) != written.end();
        if (isWritten) {
            EXPECT_NE(field, pattern) << "offset " << offset;
            EXPECT_NE(field, nullptr) << "offset " << offset;
        } else {
            EXPECT_EQ(field, pattern) << "offset " << offset << " was written";
        }
    }
}

TEST_F(PluginLifecycle, LogStartsWithHeaderThenInitLinesWithCrLf) {
    ASSERT_EQ(plugin.Start(), 1);
    const std::string log = dir.ReadLog();
    EXPECT_EQ(LogLines(log), Concat(Header(), InitLines()));
    // Byte-exact: every line ends in CR LF, nothing else between.
    std::string expected;
    for (const auto& line : Concat(Header(), InitLines())) {
        expected += line + "\r\n";
    }
    EXPECT_EQ(log, expected);
}

TEST_F(PluginLifecycle, PathsAreTheDirectoryFollowedDirectlyBySuffix) {
    ASSERT_EQ(plugin.Start(), 1);
    // The INI path is logged as its own line, right after the start line.
    const auto lines = LogLines(dir.ReadLog());
    // Fatal, because the next check indexes the list. Index 4 comes from three header lines and
    // the start line before the path.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], dir.directory() + "/Modules/Pc/Haptiwing.ini");
    EXPECT_TRUE(dir.LogExists());
}

TEST_F(PluginLifecycle, OldLogIsTruncatedByTheFirstLine) {
    // Far longer than the six new lines, so a log overwritten in place without truncation would
    // leave old text behind.
    testing_support::WriteFile(dir.logPath(), std::string(5000, 'x') + "\r\nold line\r\n");
    ASSERT_EQ(plugin.Start(), 1);
    EXPECT_EQ(LogLines(dir.ReadLog()), Concat(Header(), InitLines()));
}

TEST_F(PluginLifecycle, RegistersItsObjectTypeWithTheHostValue) {
    ASSERT_EQ(plugin.Start(), 1);
    ASSERT_EQ(host.registrations.size(), 1u);
    // Start() without an argument passes the default host value, and the registration has to carry
    // it on.
    EXPECT_EQ(host.registrations[0].hostValue, PluginSession::kDefaultHostValue);
    EXPECT_EQ(host.registrations[0].code1, 0x636F6E74u);
    EXPECT_EQ(host.registrations[0].code2, 0x666F6665u);
    EXPECT_TRUE(host.unexpectedSlots.empty());
}

TEST_F(PluginLifecycle, CallbacksLogTheirLines) {
    ASSERT_EQ(plugin.Start(), 1);
    EXPECT_EQ(plugin.ControlCanBeUsed(), 1);
    // Adds no line to the log: the four calls here give only the three lines expected below.
    plugin.StartSituation();
    plugin.EndSituation();
    plugin.Kill();
    EXPECT_EQ(LogLines(dir.ReadLog()),
              Concat(Concat(Header(), InitLines()),
                     {"***** DLLControlCanBeUsed( ) called *****",
                      "===== DLLEndSituation( ) ======", "===== DLLKill( ) ======"}));
}

// What goes away is the log object inside the plug-in; the file stays and is read after the kill.
TEST_F(PluginLifecycle, KillWritesItsLineAndDeletesTheLog) {
    ASSERT_EQ(plugin.Start(), 1);
    // Taken before Kill() so that the callback can still be called directly afterwards.
    auto controlCanBeUsed = plugin.callbacks.pfnControlCanBeUsed;
    plugin.Kill();
    const std::string afterKill = dir.ReadLog();
    EXPECT_EQ(LogLines(afterKill).back(), "===== DLLKill( ) ======");
    // With the log object gone, a late callback writes nothing.
    EXPECT_EQ(controlCanBeUsed(), 1);
    // The whole file is compared, so this also catches a late callback that opens a new log and
    // truncates the old one.
    EXPECT_EQ(dir.ReadLog(), afterKill);
}

struct InstantiateCase {
    const char* name;
    DWORD code1;
    DWORD code2;
    bool createsObject;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from PluginLifecycle.
class PluginInstantiate : public PluginLifecycle,
                          public ::testing::WithParamInterface<InstantiateCase> {};

TEST_P(PluginInstantiate, CreatesAnObjectOnlyForItsOwnCodes) {
    const InstantiateCase& c = GetParam();
    // An explicit host value, so the check on objectRequests shows that the value given at start
    // is the one used to ask for the object.
    ASSERT_EQ(plugin.Start(0x77), 1);
    // A marker that is compared and never dereferenced. It tells a pointer left alone from one set
    // to null.
    HostObjectRecord* const untouched = reinterpret_cast<HostObjectRecord*>(0x1234);
    HostObjectRecord* object = untouched;
    plugin.Instantiate(c.code1, c.code2, &object);

    if (c.createsObject) {
        EXPECT_EQ(host.objectRequests, std::vector<DWORD>{0x77});
        ASSERT_NE(object, untouched);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(host.liveBlocks.size(), 1u);
        // Together with the count of one, this shows that the only block allocated is the one
        // stored in the record.
        EXPECT_EQ(host.liveBlocks.count(object->pBlock), 1u);
    } else {
        EXPECT_TRUE(host.objectRequests.empty());
        EXPECT_EQ(object, untouched);
        EXPECT_TRUE(host.liveBlocks.empty());
    }
    // Checked for both outcomes: the line is logged even when the codes are refused.
    EXPECT_EQ(LogLines(dir.ReadLog()).back(), "**** DLLInstantiate( ) called ****");
}

// Swapped holds both right numbers in the wrong places, so it fails if the codes are matched
// without regard to position.
INSTANTIATE_TEST_SUITE_P(
    Codes, PluginInstantiate,
    ::testing::Values(InstantiateCase{"ContFofe", 0x636F6E74, 0x666F6665, true},
                      InstantiateCase{"Swapped", 0x666F6665, 0x636F6E74, false},
                      InstantiateCase{"Other", 0, 0, false}),
    testing_support::CaseName());

TEST_F(PluginLifecycle, InstantiateWithNoRecordFromTheHostWritesNoBlock) {
    ASSERT_EQ(plugin.Start(), 1);
    host.giveNoObjectRecord = true;
    // Starts non-null, so the null expected below proves that the host's empty answer was written
    // through. With foreign codes the pointer stays as it was.
    HostObjectRecord* object = reinterpret_cast<HostObjectRecord*>(0x1234);
    plugin.Instantiate(0x636F6E74, 0x666F6665, &object);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(host.liveBlocks.empty());
    EXPECT_EQ(LogLines(dir.ReadLog()).back(), "**** DLLInstantiate( ) called ****");
}

TEST_F(PluginLifecycle, DestroyObjectFreesTheBlockOfInstantiate) {
    ASSERT_EQ(plugin.Start(), 1);
    HostObjectRecord* object = nullptr;
    plugin.Instantiate(0x636F6E74, 0x666F6665, &object);
    ASSERT_NE(object, nullptr);
    // Saved first, because the record is not to be read once the object is destroyed.
    void* block = object->pBlock;
    plugin.DestroyObject(object);
    // Comparing the whole list requires exactly one free, of that very block.
    EXPECT_EQ(host.freedBlocks, std::vector<void*>{block});
    EXPECT_TRUE(host.liveBlocks.empty());
    EXPECT_EQ(LogLines(dir.ReadLog()).back(), "**** DLLDestroyObject( ) called ****");
}

// Does not use the fixture, whose session is built before the test body could change the
// directory.
TEST(PluginLongDirectory, NothingIsLoggedWhenThePathsWouldNotFit) {
    WorkDir dir;
    // Deep enough that directory + "/Modules/Pc/Haptiwing.log" passes 259
    // characters while the directory itself still fits.
    std::string deep = dir.directory();
    std::string relative;
    // Each round adds 11 characters, so the length ends between 250 and 260: from 60, 18 rounds
    // give 258. The log's suffix adds 25 more, well past 259.
    while (deep.size() < 250) {
        relative += (relative.empty() ? "" : "/") + std::string(10, 'd');
        deep += "/" + std::string(10, 'd');
    }
    // The folders are made so that a missing log can only come from the path's length, not from a
    // missing directory.
    std::filesystem::create_directories(relative + "/Modules/Pc");
    std::filesystem::current_path(relative);

    StandInHost host;
    PluginSession plugin(host);
    ASSERT_TRUE(plugin.loaded()) << plugin.error();
    // Start still has to succeed: being unable to log does not stop the plug-in from loading.
    EXPECT_EQ(plugin.Start(), 1);
    plugin.Kill();
    EXPECT_FALSE(std::filesystem::exists("Modules/Pc/Haptiwing.log"));
    // Nor a file whose name is the path cut short, here or in Modules/Pc.
    std::size_t entries = 0;
    // directory_iterator does not descend, so each level is listed by itself; subfolders are not
    // counted, only regular files.
    for (const char* folder : {".", "Modules", "Modules/Pc"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            entries += entry.is_regular_file() ? 1 : 0;
        }
    }
    EXPECT_EQ(entries, 0u);
}

} // namespace
