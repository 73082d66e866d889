// Runs a script as one load of the plug-in: the stand-in host, the simulated
// DirectInput and the working folder set up as the script says, the host's
// calls made in its order, each call timed, then DLLKill and the invariants.
#pragma once

#include "fuzz/resident_plugin.h"
#include "fuzz/script.h"
#include "fuzz/work_folder.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

// What a session left that a person would see: the log and the on-screen
// messages. The same script gives the same outcome every time, but for the
// window handles the log names: each host window gets a new one.
struct SessionOutcome {
    std::string log;
    std::vector<std::string> messages;
};
bool SameOutcome(const SessionOutcome& a, const SessionOutcome& b);

struct RunTotals {
    std::uint64_t sessions = 0;
    std::uint64_t frames = 0;
    // The most processor time one call of the plug-in took.
    std::chrono::nanoseconds slowestCall{0};
};

class SessionRunner {
public:
    SessionRunner();

    // Aborts on any violation; afterwards the plug-in's globals are as at
    // load and nothing of the session is left but what leaked.
    SessionOutcome Run(const Script& script);
    const RunTotals& totals() const { return totals_; }

private:
    ResidentPlugin plugin_;
    WorkFolder folder_;
    RunTotals totals_;
};

} // namespace fuzzing
