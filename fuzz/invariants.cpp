/*
 * Judges what a finished session left behind: the simulated DirectInput's objects, the host's
 * unexpected slots, the log text and the files in the work folder. CheckSessionEnd and
 * CheckRecordings are the entries, and both take the session's log as text. A check that passes
 * returns quietly. One that fails calls Violation, which ends the process, so only the first
 * broken rule is reported and the code after a test can rely on it having held.
 */
#include "fuzz/invariants.h"

#include "sim/dinput/simdi.h"
#include "support/log_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

namespace fuzzing {

namespace {

void CheckDirectInput() {
    for (const std::string& violation : simdi::Violations()) {
        Violation("DirectInput order violation: " + violation);
    }
    for (const simdi::ObjectInfo& object : simdi::Objects()) {
        if (object.refCount != 0) {
            Violation("DirectInput object " + std::to_string(object.id) + " left with " +
                      std::to_string(object.refCount) + " references");
        }
    }
}

// Only the first slot is named, since Violation does not return.
void CheckHostSlots(const standin::StandInHost& host) {
    if (!host.unexpectedSlots.empty()) {
        Violation("unexpected host slot " + std::to_string(host.unexpectedSlots.front()));
    }
}

// Lines end in CR LF and hold at most the log's limit before it.
void CheckLog(const std::string& log) {
    // An empty log passes. A lone CR or LF does not end a line, so it counts towards that line's
    // length.
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) {
            Violation("the log ends without CR LF: \"" + log.substr(start, 80) + "\"");
        }
        if (end - start > static_cast<std::size_t>(kLogMaxMessage)) {
            Violation("a log line of " + std::to_string(end - start) + " bytes: \"" +
                      log.substr(start, 80) + "...\"");
        }
        start = end + 2;
    }
}

// A file that cannot be opened gives an empty string, which then fails the test for the
// recording's first line.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The recording's lines; every one must be whole. Returns the number of rows
// and whether the last line is "#!end".
std::size_t CheckRecordingLines(const std::string& path, const std::string& text, bool& ended) {
    constexpr char kFirstLine[] = "#!haptiwing-recording 1\n";
    // Every comma counts, quoted or not: 18 of them separate 19 fields, and empty fields count
    // too.
    constexpr std::size_t kCommasOfARow = 18;
    if (text.rfind(kFirstLine, 0) != 0) {
        Violation(path + ": does not begin with the recording's first line");
    }
    std::size_t rows = 0;
    bool columns = false;
    std::string last;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            Violation(path + ": a line without its end");
        }
        last = text.substr(start, end - start);
        start = end + 1;
        // Lines starting "#!" may stand anywhere, even before the column names, and are not
        // counted as rows.
        if (last.rfind("#!", 0) == 0) {
            continue;
        }
        if (!columns) {
            columns = last.rfind("frame_time,", 0) == 0;
            if (!columns) {
                Violation(path + ": a line before the column names: " + last.substr(0, 80));
            }
            continue;
        }
        if (static_cast<std::size_t>(std::count(last.begin(), last.end(), ',')) != kCommasOfARow) {
            Violation(path + ": a row with other than 19 fields: " + last.substr(0, 80));
        }
        ++rows;
    }
    // The loop puts "#!" lines in `last` too, so a file that stops after a row, or after its first
    // line, is not ended.
    ended = last.rfind("#!end", 0) == 0;
    return rows;
}

} // namespace

void CheckRecordings(const WorkFolder& folder, const std::string& log, int loads,
                     std::size_t frames) {
    const std::vector<std::string> recordings = folder.Recordings();
    for (const std::string& path : recordings) {
        bool ended = false;
        const std::size_t rows = CheckRecordingLines(path, Bytes(path), ended);
        // Either phrase in the log excuses missing rows and a missing "#!end", but not a malformed
        // line, which CheckRecordingLines has already rejected.
        const bool faulted = log.find("recording off") != std::string::npos ||
                             log.find("recording stopped") != std::string::npos;
        // Rows can be matched to frames only when the session had one load. Then 299 rows for 300
        // frames fail even if "#!end" is there.
        if (loads == 1 && !faulted && (!ended || rows != frames)) {
            Violation(path + ": " + std::to_string(rows) + " rows for " + std::to_string(frames) +
                      " frames" + (ended ? "" : ", no #!end"));
        }
    }
    const bool started = log.find("===== recording the flight to ") != std::string::npos;
    // A fault does not excuse this one: once the log says a recording was begun, exactly one file
    // must exist.
    if (loads == 1 && started && recordings.size() != 1) {
        Violation("the log names a recording; the folder holds " +
                  std::to_string(recordings.size()));
    }
}

std::chrono::nanoseconds ThreadTime() {
    // Only the difference between two readings taken on the same thread is meaningful.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Flushes before aborting, because abort need not write out buffered streams. In the soak, the
// SIGABRT handler then saves the running input.
void Violation(const std::string& what) {
    std::fprintf(stderr, "==haptiwing-fuzz== invariant violated: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void CheckSessionEnd(const standin::StandInHost& host, const WorkFolder& folder,
                     const std::string& log) {
    CheckDirectInput();
    CheckHostSlots(host);
    CheckLog(log);
    for (const std::string& stray : folder.StrayFiles()) {
        Violation("written outside the plug-in's files: " + stray);
    }
}

} // namespace fuzzing
