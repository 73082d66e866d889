// A one-hour flight at 60 frames per second (216,000 frames) replayed through
// the real plug-in and the simulated joystick: with every output file
// written, and with output off (the replay alone); and the peak memory of
// `haptiwing-sim fly` for one hour and for three. Run from a Release build;
// see docs/performance.md.
#include "cli.h"
#include "input/circuit.h"
#include "input/flight_csv.h"
#include "output/report_builder.h"
#include "output/trace_writer.h"
#include "run/flight_runner.h"
#include "shared/number_format.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHourFrames = 60 * 60 * 60;

const hsim::Flight& HourFlight() {
    static const hsim::Flight flight = hsim::BuildLongFlight(kHourFrames);
    return flight;
}

fs::path BenchDir() {
    static const fs::path dir = [] {
        const fs::path path = fs::temp_directory_path() / "haptiwing-bench";
        fs::create_directories(path);
        std::ofstream(path / "Haptiwing.ini")
            << "[Haptiwing options]\nUseJoystickState=0\n[Piper PA-28R Arrow]\nLowestSpeed=64\n"
               "LowestFlapSpeed=52\nHighestSpeed=214\nFlapsPositionNbr=3\n";
        return path;
    }();
    return dir;
}

hsim::FlyOptions Options(bool recordCalls) {
    hsim::FlyOptions options;
    options.iniPath = (BenchDir() / "Haptiwing.ini").string();
    options.aircraft = hsim::kCircuitAircraft;
    options.stick = "two-axis";
    options.workDir = (BenchDir() / "flight-work").string();
    options.recordCalls = recordCalls;
    return options;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void SetCounters(benchmark::State& state, std::size_t frames) {
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// A flight file made from a long flight: every value a frame keeps, the
// decimal ones with 4 decimals.
std::string FlightCsv(const hsim::Flight& flight) {
    std::string text;
    for (const hsim::FlightValueBinding& value : hsim::kFlightValueBindings) {
        if (value.frame.Kept()) {
            text += text.empty() ? "" : ",";
            text += FlightValueOf(value.id).column;
        }
    }
    text += '\n';
    for (const hsim::FlightFrame& f : flight.frames) {
        bool first = true;
        for (const hsim::FlightValueBinding& value : hsim::kFlightValueBindings) {
            if (value.frame.Kept()) {
                text += first ? "" : ",";
                first = false;
                hsim::AppendFlightValue(text, value, f, 4);
            }
        }
        text += '\n';
    }
    return text;
}

// `haptiwing-sim fly FLIGHT.csv`, as a pilot runs it: read the flight file,
// fly it, stream trace.csv, events.csv, messages.txt and Haptiwing.log into
// the output folder, write report.html and rename the set into place.
int FlyCommand(const fs::path& flightFile, const fs::path& out) {
    const std::string flight = flightFile.string();
    const std::string ini = (BenchDir() / "Haptiwing.ini").string();
    const std::string folder = out.string();
    const std::vector<const char*> argv = {"haptiwing-sim", "fly",   flight.c_str(), "--ini",
                                           ini.c_str(),     "--out", folder.c_str(), "--quiet"};
    std::ostringstream ignored;
    return hsim::RunCli(static_cast<int>(argv.size()), argv.data(), ignored, ignored);
}

// A flight file of `minutes` of laps of the circuit, made once.
fs::path FlightFile(std::size_t minutes) {
    const fs::path path = BenchDir() / ("flight-" + std::to_string(minutes) + "-min.csv");
    if (!fs::exists(path)) {
        Write(path,
              FlightCsv(minutes == 60 ? HourFlight() : hsim::BuildLongFlight(minutes * 3600)));
    }
    return path;
}

void BM_HourFlightEveryFile(benchmark::State& state) {
    const fs::path flight = FlightFile(60);
    const fs::path out = BenchDir() / "out";
    for (auto _ : state) {
        const int code = FlyCommand(flight, out);
        if (code != 0) {
            state.SkipWithError("haptiwing-sim fly failed");
            break;
        }
    }
    SetCounters(state, kHourFrames);
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(out)) {
        bytes += file.file_size();
    }
    state.counters["MB written"] = static_cast<double>(bytes) / 1.0e6;
}
BENCHMARK(BM_HourFlightEveryFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The peak resident memory of the same command for a flight of `minutes`,
// measured in a fresh process (this program run again with
// --peak-memory-of), so that the figure is that flight's alone and not this
// process's, which holds the benchmarks' own flights.
std::string ThisProgram() {
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// The process's peak resident set (VmHWM), in kB.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void BM_FlyPeakMemory(benchmark::State& state) {
    const std::size_t minutes = static_cast<std::size_t>(state.range(0));
    const fs::path flight = FlightFile(minutes);
    const fs::path out = BenchDir() / ("out-" + std::to_string(minutes) + "-min");
    const std::string command =
        ThisProgram() + " --peak-memory-of " + flight.string() + " " + out.string();
    long peakKb = -1;
    for (auto _ : state) {
        std::FILE* child = popen(command.c_str(), "r");
        if (child == nullptr || std::fscanf(child, "%ld", &peakKb) != 1 || pclose(child) != 0) {
            state.SkipWithError("haptiwing-sim fly failed");
            break;
        }
    }
    state.counters["peak MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["frames"] = static_cast<double>(minutes * 3600);
}
BENCHMARK(BM_FlyPeakMemory)->Arg(60)->Arg(180)->Iterations(1)->Unit(benchmark::kMillisecond);

// The replay alone: every frame through the plug-in and the device, the
// effect levels kept, no device-call record, no files.
void BM_HourFlightOutputOff(benchmark::State& state) {
    const hsim::Flight& flight = HourFlight();
    for (auto _ : state) {
        const hsim::FlyResult result = hsim::FlyFlight(flight, Options(false));
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.record.frames.data());
    }
    SetCounters(state, flight.frames.size());
}
BENCHMARK(BM_HourFlightOutputOff)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The parts on their own, to see where the time of the first one goes.
void BM_HourFlightTraceCsv(benchmark::State& state) {
    const hsim::Flight& flight = HourFlight();
    const hsim::FlyResult result = hsim::FlyFlight(flight, Options(true));
    for (auto _ : state) {
        benchmark::DoNotOptimize(hsim::TraceCsv(flight, result.record));
    }
    SetCounters(state, flight.frames.size());
}
BENCHMARK(BM_HourFlightTraceCsv)->Unit(benchmark::kMillisecond);

void BM_HourFlightReport(benchmark::State& state) {
    const hsim::Flight& flight = HourFlight();
    const hsim::FlyResult result = hsim::FlyFlight(flight, Options(true));
    for (auto _ : state) {
        benchmark::DoNotOptimize(hsim::BuildReport(flight, result.record).Html());
    }
    SetCounters(state, flight.frames.size());
}
BENCHMARK(BM_HourFlightReport)->Unit(benchmark::kMillisecond);

void BM_HourFlightParseCsv(benchmark::State& state) {
    const std::string text = FlightCsv(HourFlight());
    for (auto _ : state) {
        const hsim::FlightParseResult parsed = hsim::ParseFlightCsv(text, "hour.csv");
        if (!parsed.ok) {
            state.SkipWithError(parsed.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(parsed.flight.frames.data());
    }
    SetCounters(state, HourFlight().frames.size());
}
BENCHMARK(BM_HourFlightParseCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--peak-memory-of") {
        const int code = FlyCommand(argv[2], argv[3]);
        std::printf("%ld\n", PeakResidentKb());
        return code;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
