// libFuzzer's entry: each input is a script, run as one load of the plug-in.
// Build, run, minimise and reproduce: docs/fuzzing.md.
#include "script_codec.h"
#include "session_runner.h"

#include <cstdio>
#include <cstdlib>

namespace {

fuzzing::SessionRunner& Runner() {
    static fuzzing::SessionRunner* runner = new fuzzing::SessionRunner();
    return *runner;
}

void ReportTotals() {
    const fuzzing::RunTotals& totals = Runner().totals();
    std::fprintf(stderr, "haptiwing-fuzz: %llu sessions, %llu frames\n",
                 static_cast<unsigned long long>(totals.sessions),
                 static_cast<unsigned long long>(totals.frames));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Runner();
    std::atexit(ReportTotals);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Runner().Run(fuzzing::DecodeScript(data, size));
    return 0;
}
