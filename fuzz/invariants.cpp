#include "fuzz/invariants.h"

#include "sim/dinput/simdi.h"
#include "support/log_file.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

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

void CheckHostSlots(const standin::StandInHost& host) {
    if (!host.unexpectedSlots.empty()) {
        Violation("unexpected host slot " + std::to_string(host.unexpectedSlots.front()));
    }
}

// Lines end in CR LF and hold at most the log's limit before it.
void CheckLog(const std::string& log) {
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

} // namespace

std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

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
