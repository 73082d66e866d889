// The cost of a frame: the real plug-in, loaded as the host loads it, flying a
// cruise through a table of light host slots and the simulated joystick,
// timed against the floor (the same ten host calls through the same table and
// nothing else). See docs/performance.md.
//
//   frame_bench [--frames N] [--rounds R] [--profile]
//                                           time both cruises, print ratios;
//                                           under Wine --profile adds where
//                                           one drifting frame's instructions
//                                           lie in the plug-in's image, as
//                                           lines "@ offset count"
//   frame_bench --fly N [--steady]          fly N drifting (or steady) cruise
//                                           frames and stop: for callgrind,
//                                           strace and memcheck
//   --record (with either)                  the same with the plug-in
//                                           recording the flight
#include "bench/frame/cruise.h"
#include "bench/frame/light_host.h"
#include "host/plugin_records.h"
#include "sim/dinput/simdi.h"
#include "sim/host/plugin_library.h"
#include "sim/host/stand_in_host.h"
#ifdef _WIN32
#include "bench/frame/step_count.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace framebench;

namespace {

constexpr char kAircraft[] = "Piper PA-28R Arrow";
constexpr int kWarmUpFrames = 200;

struct Options {
    long frames = 16384;
    int rounds = 31;
    long fly = 0;
    bool steady = false;
    bool profile = false;
    bool record = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::atol(argv[++i]);
        } else if (arg == "--rounds" && hasValue) {
            options.rounds = std::atoi(argv[++i]);
        } else if (arg == "--fly" && hasValue) {
            options.fly = std::atol(argv[++i]);
        } else if (arg == "--record") {
            options.record = true;
        } else if (arg == "--profile") {
            options.profile = true;
        } else if (arg == "--steady") {
            options.steady = true;
        } else {
            return false;
        }
    }
    return options.frames > 0 && options.rounds > 0 && options.fly >= 0;
}

// The folder the plug-in runs in, with the benchmark's aircraft in its INI;
// recording keeps the last two recordings there.
fs::path PrepareWorkDir(bool record) {
    const fs::path dir = fs::temp_directory_path() / "haptiwing-frame-bench";
    fs::create_directories(dir / "Modules" / "Pc");
    std::ofstream(dir / "Modules" / "Pc" / "Haptiwing.ini")
        << "[Haptiwing options]\nUseJoystickState=0\nUseBuffetingEffect=1\n"
        << (record ? "RecordFlights=1\nRecordFlightsKeep=2\n" : "") << "[" << kAircraft
        << "]\nLowestSpeed=64\nLowestFlapSpeed=52\nHighestSpeed=214\n"
        << "FlapsPositionNbr=3\nAccelerationRollFactor=9\nAccelerationPitchFactor=8\n";
    return dir;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using Clock = std::chrono::steady_clock;

double NanosecondsPerFrame(Clock::time_point begin, Clock::time_point end, long frames) {
    return std::chrono::duration<double, std::nano>(end - begin).count() /
           static_cast<double>(frames);
}

class LoadedPlugin {
public:
    explicit LoadedPlugin(const HostApiTable& table)
        : library_(standin::PluginLibrary::DefaultPath()) {
        std::memset(&callbacks_, 0, sizeof callbacks_);
        std::memset(&info_, 0, sizeof info_);
        if (!library_.ok()) {
            return;
        }
        library_.exports().DLLInitPrivate(&table, 0x2A51);
        initialised_ = library_.exports().DLLInit(&callbacks_, &info_, 0x0BADF00D) != 0;
        if (initialised_ && callbacks_.pfnStartSituation != nullptr) {
            callbacks_.pfnStartSituation();
        }
    }
    ~LoadedPlugin() {
        if (initialised_) {
            library_.exports().DLLKill();
        }
    }
    bool ready() const { return initialised_ && callbacks_.pfnIdle != nullptr; }
    std::string error() const {
        return library_.ok() ? "the plug-in registered no frame callback" : library_.error();
    }
    IdleFn idle() const { return callbacks_.pfnIdle; }

private:
    standin::PluginLibrary library_;
    PluginCallbacks callbacks_;
    PluginInfo info_;
    bool initialised_ = false;
};

struct Timing {
    double plugin;
    double floor;
};

// Rounds of N plug-in frames and N floor frames, A B A B; the medians.
Timing TimeFrames(IdleFn idle, const HostApiTable& table, const Options& options) {
    FloorBuffers buffers;
    PrepareFloorBuffers(buffers);
    std::vector<double> plugin;
    std::vector<double> floor;
    for (int round = 0; round < options.rounds; ++round) {
        const Clock::time_point a = Clock::now();
        for (long i = 0; i < options.frames; ++i) {
            idle(kFrameTime);
        }
        const Clock::time_point b = Clock::now();
        for (long i = 0; i < options.frames; ++i) {
            FloorFrame(table, buffers);
        }
        const Clock::time_point c = Clock::now();
        plugin.push_back(NanosecondsPerFrame(a, b, options.frames));
        floor.push_back(NanosecondsPerFrame(b, c, options.frames));
    }
    return {Median(plugin), Median(floor)};
}

// Flies `cycle` for a while, then times it. The floor's frames advance the
// host through whole cycles, so that the plug-in's next frames continue the
// cruise where they left it.
void Report(const char* workload, const std::vector<CruiseValues>& cycle, IdleFn idle,
            const HostApiTable& table, Options options) {
    FlyCruise(cycle);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        idle(kFrameTime);
    }
    const long cycleFrames = static_cast<long>(cycle.size());
    options.frames = (options.frames + cycleFrames - 1) / cycleFrames * cycleFrames;
    const std::size_t callsBefore = simdi::Calls().size();
    const Timing timing = TimeFrames(idle, table, options);
    const std::size_t deviceCalls = simdi::Calls().size() - callsBefore;
    std::printf("%-9s plug-in %7.2f ns/frame   floor %7.2f ns/frame   ratio %.2f   "
                "device calls %zu in %ld frames\n",
                workload, timing.plugin, timing.floor, timing.plugin / timing.floor, deviceCalls,
                options.frames * options.rounds);
#ifdef _WIN32
    const StepCounts steps = StepIdle(idle, kFrameTime, reinterpret_cast<const void*>(idle));
    std::printf("%-9s one frame: %llu plug-in instructions, %llu in the host's slots, %llu "
                "elsewhere\n",
                workload, static_cast<unsigned long long>(steps.plugin),
                static_cast<unsigned long long>(steps.host),
                static_cast<unsigned long long>(steps.other));
    if (options.profile) {
        for (const auto& [offset, count] : steps.pluginOffsets) {
            std::printf("@ %x %llu\n", static_cast<unsigned>(offset),
                        static_cast<unsigned long long>(count));
        }
    }
#endif
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: frame_bench [--frames N] [--rounds R] [--profile] | --fly N [--steady]"
                     " [--record]\n");
        return 2;
    }
    const fs::path workDir = PrepareWorkDir(options.record);
    const fs::path previousDir = fs::current_path();
    fs::current_path(workDir);

    simdi::Reset();
    simdi::AddJoystick();
    standin::StandInHost host;
    host.state.aircraftName = kAircraft;
    HostApiTable table = host.table();
    InstallLightSlots(table);

    const std::vector<CruiseValues> steady = SteadyCruise();
    const std::vector<CruiseValues> drifting = DriftingCruise();
    FlyCruise(options.steady ? steady : drifting);

    int status = 0;
    {
        LoadedPlugin plugin(table);
        if (!plugin.ready()) {
            std::fprintf(stderr, "frame_bench: %s\n", plugin.error().c_str());
            status = 4;
        } else if (options.fly > 0) {
            // The start-up, the take-off and the first levels, then cruise.
            for (long i = 0; i < kWarmUpFrames + options.fly; ++i) {
                plugin.idle()(kFrameTime);
            }
            std::printf("flew %ld %s cruise frames\n", options.fly,
                        options.steady ? "steady" : "drifting");
        } else {
            Options steadyOptions = options;
            steadyOptions.profile = false;
            Report("steady", steady, plugin.idle(), table, steadyOptions);
            Report("drifting", drifting, plugin.idle(), table, options);
        }
    }
    fs::current_path(previousDir);
    return status;
}
