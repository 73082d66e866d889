// The seeded soak: scripts from a seed, run one load after another until the
// frames are flown, with the heap measured every million frames (it must not
// grow), LeakSanitizer asked regularly and now and then a script run twice
// to see that it gives the same outcome. Inputs are the corpus files with a
// few bytes changed, or random bytes when no corpus is given.
//   plugin_soak [--seed N] [--frames N] [--corpus DIR]
#include "fuzz/script_codec.h"
#include "fuzz/session_runner.h"

#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kReportEvery = 1000000;
constexpr std::uint64_t kLeakCheckEvery = 2000; // sessions
// Every so many sessions the script runs twice: a different outcome means a
// session depends on what ran before it, and its input would not reproduce.
constexpr std::uint64_t kRepeatEvery = 50;

std::vector<std::string> ReadCorpus(const std::string& folder) {
    std::vector<std::string> inputs;
    if (folder.empty()) {
        return inputs;
    }
    // In the order of their names, so that a seed gives the same inputs from
    // the same corpus wherever it runs.
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        std::ifstream in(path, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

std::string NextInput(std::mt19937_64& random, const std::vector<std::string>& corpus) {
    std::string input;
    if (!corpus.empty() && random() % 8 != 0) {
        input = corpus[random() % corpus.size()];
        const std::size_t changes = 1 + random() % 8;
        for (std::size_t i = 0; i < changes && !input.empty(); ++i) {
            input[random() % input.size()] = static_cast<char>(random());
        }
    } else {
        input.resize(random() % 4096);
        for (char& byte : input) {
            byte = static_cast<char>(random());
        }
    }
    return input;
}

void CheckLeaks(std::uint64_t firstSession, std::uint64_t sessions) {
    if (__lsan_do_recoverable_leak_check() != 0) {
        std::fprintf(stderr, "plugin_soak: a leak in sessions %llu to %llu\n",
                     static_cast<unsigned long long>(firstSession),
                     static_cast<unsigned long long>(sessions));
        std::abort();
    }
}

// The input being run, written out when a violation or a sanitizer aborts
// the soak, so that plugin_fuzzer can run it alone.
const std::string* g_running = nullptr;
std::uint64_t g_runningIndex = 0;

void SaveRunningInput(int) {
    if (g_running != nullptr) {
        char name[64];
        std::snprintf(name, sizeof name, "soak-input-%llu",
                      static_cast<unsigned long long>(g_runningIndex));
        if (FILE* file = std::fopen(name, "wb")) {
            std::fwrite(g_running->data(), 1, g_running->size(), file);
            std::fclose(file);
        }
        std::fprintf(stderr, "plugin_soak: input %llu written to %s\n",
                     static_cast<unsigned long long>(g_runningIndex), name);
    }
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// Sanitizer reports end in abort(), so that the input is written out.
extern "C" const char* __asan_default_options() {
    return "abort_on_error=1";
}
extern "C" const char* __ubsan_default_options() {
    return "abort_on_error=1:print_stacktrace=1";
}

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    std::uint64_t frames = 10000000;
    std::string corpusFolder;
    std::uint64_t saveInput = 0;
    std::string savePath;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--corpus") == 0) {
            corpusFolder = argv[i + 1];
        } else if (std::strcmp(argv[i], "--save-input") == 0 && i + 2 < argc) {
            saveInput = std::strtoull(argv[i + 1], nullptr, 10);
            savePath = argv[i + 2];
            ++i;
        }
    }
    const std::vector<std::string> corpus = ReadCorpus(corpusFolder);
    std::mt19937_64 random(seed);
    if (!savePath.empty()) {
        // The inputs depend on the seed and the corpus alone: input n is
        // made again without running the ones before.
        std::string input;
        for (std::uint64_t i = 0; i <= saveInput; ++i) {
            input = NextInput(random, corpus);
        }
        WriteBytes(savePath, input);
        return 0;
    }
    std::signal(SIGABRT, SaveRunningInput);
    fuzzing::SessionRunner runner;
    std::uint64_t nextReport = kReportEvery;
    std::uint64_t lastChecked = 0;
    std::printf("plugin_soak: seed %llu, %llu frames, %zu corpus inputs\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frames),
                corpus.size());
    for (std::uint64_t index = 0; runner.totals().frames < frames; ++index) {
        const std::string input = NextInput(random, corpus);
        g_running = &input;
        g_runningIndex = index;
        const fuzzing::Script script = fuzzing::DecodeScript(
            reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        const fuzzing::SessionOutcome outcome = runner.Run(script);
        if (index % kRepeatEvery == 0) {
            const fuzzing::SessionOutcome again = runner.Run(script);
            if (!fuzzing::SameOutcome(again, outcome)) {
                WriteBytes("soak-repeat-first.log", outcome.log);
                WriteBytes("soak-repeat-second.log", again.log);
                std::fprintf(stderr,
                             "plugin_soak: input %llu gave another outcome when repeated (logs in "
                             "soak-repeat-*.log; --save-input %llu FILE writes the input)\n",
                             static_cast<unsigned long long>(index),
                             static_cast<unsigned long long>(index));
                std::abort();
            }
        }
        const fuzzing::RunTotals& totals = runner.totals();
        if (totals.sessions - lastChecked >= kLeakCheckEvery) {
            CheckLeaks(lastChecked, totals.sessions);
            lastChecked = totals.sessions;
        }
        if (totals.frames >= nextReport) {
            CheckLeaks(lastChecked, totals.sessions);
            lastChecked = totals.sessions;
            std::printf("plugin_soak: %llu frames, %llu sessions: heap in use %zu bytes, "
                        "resident %ld kB\n",
                        static_cast<unsigned long long>(totals.frames),
                        static_cast<unsigned long long>(totals.sessions),
                        __sanitizer_get_current_allocated_bytes(), ResidentKilobytes());
            std::fflush(stdout);
            nextReport += kReportEvery;
        }
    }
    CheckLeaks(lastChecked, runner.totals().sessions);
    std::printf("plugin_soak: done, %llu frames in %llu sessions, slowest call %.3f ms\n",
                static_cast<unsigned long long>(runner.totals().frames),
                static_cast<unsigned long long>(runner.totals().sessions),
                std::chrono::duration<double, std::milli>(runner.totals().slowestCall).count());
    return 0;
}
