// libFuzzer's entry: each input is a script, run as one load of the plug-in.
// Build, run, minimise and reproduce: docs/fuzzing.md.
#include "fuzz/script_codec.h"
#include "fuzz/session_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

fuzzing::SessionRunner& Runner() {
    static fuzzing::SessionRunner* runner = new fuzzing::SessionRunner();
    return *runner;
}

void ReportTotals() {
    const fuzzing::RunTotals& totals = Runner().totals();
    std::fprintf(stderr, "haptiwing-fuzz: %llu sessions, %llu frames, slowest call %.3f ms\n",
                 static_cast<unsigned long long>(totals.sessions),
                 static_cast<unsigned long long>(totals.frames),
                 std::chrono::duration<double, std::milli>(totals.slowestCall).count());
}

// A finding is written while the session's working directory is current: a
// relative artifact prefix would put it there, so the default becomes the
// directory the fuzzer was started in.
void AbsoluteArtifactPrefix(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) {
            return;
        }
    }
    static std::string prefix =
        "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(prefix.data());
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AbsoluteArtifactPrefix(argc, argv);
    Runner();
    std::atexit(ReportTotals);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Runner().Run(fuzzing::DecodeScript(data, size));
    return 0;
}
