// What must hold after every session, whatever the script did. A violation
// is reported on stderr and aborts, which libFuzzer reports as a finding.
#pragma once

#include "fuzz/work_folder.h"
#include "sim/host/stand_in_host.h"

#include <chrono>
#include <string>

namespace fuzzing {

[[noreturn]] void Violation(const std::string& what);

// More processor time than this for one call of the plug-in is a hang. Well
// above the slowest legitimate frame under the sanitizers (re-reading a long
// INI file every frame while the aircraft reference stays unusable). The
// call's own thread time is measured, not the clock on the wall, which a
// loaded machine or a file system stall stretches without the plug-in doing
// anything; a call that blocks is libFuzzer's -timeout to catch.
constexpr std::chrono::milliseconds kLongestCall{500};

// The processor time the calling thread has used.
std::chrono::nanoseconds ThreadTime();

// After DLLKill: every DirectInput object released, in order; the host asked
// only for the slots the plug-in is meant to use; every log line within the
// log's limit and ending CR LF; no file but the INI and the log written.
void CheckSessionEnd(const standin::StandInHost& host, const WorkFolder& folder,
                     const std::string& log);

// After DLLKill, of the recordings the session left: each begins with the
// format's first line and holds whole lines of the recording's shapes; in a
// session of one load whose log tells of no recorder fault, there is one,
// closed by its "#!end" line, with one row per frame.
void CheckRecordings(const WorkFolder& folder, const std::string& log, int loads,
                     std::size_t frames);

} // namespace fuzzing
