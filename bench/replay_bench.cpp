// A one-hour flight at 60 frames per second (216,000 frames) replayed through
// the real plug-in and the simulated joystick: with every output file
// written, and with output off (the replay alone); and the peak memory of
// `haptiwing-sim fly` for one hour and for three. Run from a Release build;
// see docs/performance.md.
#include "cli.h"
#include "input/circuit.h"
#include "input/file_bytes.h"
#include "input/flight_csv.h"
#include "input/flight_value_bindings.h"
#include "output/report_builder.h"
#include "output/trace_writer.h"
#include "run/flight_runner.h"
#include "shared/number_format.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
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
        // One folder per run: runs side by side (two builds compared, other
        // engineers' runs) must not write into each other's output.
        const fs::path path =
            fs::temp_directory_path() / ("haptiwing-bench-" + std::to_string(getpid()));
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

// The floor of a replay of that file: the same flight file read once, whole,
// its numbers converted by the least that gives the same doubles (the
// digits over a power of ten, as the file's at most 15 significant digits
// allow) with none of the checks a replay makes, then every frame flown
// through the plug-in and the simulated joystick with nothing recorded or
// written. What a replay does beyond it is checking the file and writing
// the output.
std::string_view NextField(std::string_view& line) {
    const std::size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    return field;
}

double UncheckedDecimal(std::string_view text) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text[0] == '-';
    std::int64_t digits = 0;
    int decimals = -1;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            decimals = 0;
            continue;
        }
        digits = digits * 10 + (text[i] - '0');
        decimals += decimals >= 0 ? 1 : 0;
    }
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals > 0 ? decimals : 0];
    return negative ? -value : value;
}

void StoreField(std::string_view text, const hsim::FlightValueBinding& value,
                hsim::FlightFrame& frame) {
    const hsim::FrameField& kept = value.frame;
    if (kept.asEvents != nullptr) {
        frame.*kept.asEvents = 0;
        for (const hsim::FlightEventName& entry : hsim::kFlightEventNames) {
            if (!text.empty() && text.find(entry.name) != std::string_view::npos) {
                frame.*kept.asEvents |= entry.event;
            }
        }
        return;
    }
    const double number = UncheckedDecimal(text);
    if (kept.asDouble != nullptr) {
        frame.*kept.asDouble = number;
    } else if (kept.asFloat != nullptr) {
        frame.*kept.asFloat = static_cast<float>(number);
    } else if (kept.asInt32 != nullptr) {
        frame.*kept.asInt32 = static_cast<std::int32_t>(number);
    }
}

hsim::Flight ReadFlightUnchecked(const fs::path& flightFile) {
    std::string text;
    hsim::ReadFileBytes(flightFile, text);
    std::string_view rest(text);
    std::vector<const hsim::FlightValueBinding*> columns;
    std::string_view header = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), header.size() + 1));
    while (!header.empty()) {
        const std::string_view name = NextField(header);
        for (const hsim::FlightValueBinding& value : hsim::kFlightValueBindings) {
            if (name == FlightValueOf(value.id).column) {
                columns.push_back(&value);
            }
        }
    }
    hsim::Flight flight;
    flight.name = flightFile.filename().string();
    flight.frames.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')));
    hsim::FlightFrame frame;
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        for (const hsim::FlightValueBinding* value : columns) {
            StoreField(NextField(line), *value, frame);
        }
        flight.frames.push_back(frame);
    }
    return flight;
}

bool FlyLowerBound(const fs::path& flightFile) {
    const hsim::Flight flight = ReadFlightUnchecked(flightFile);
    hsim::FlightSink discard;
    return hsim::FlyFlight(flight, Options(false), discard).ok;
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The whole replay against its floor, side by side: each iteration times the
// floor and then `haptiwing-sim fly` of the same file, so that both see the
// same load on the machine; the counters are the medians and their ratio.
void BM_HourFlightAgainstLowerBound(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const fs::path flight = FlightFile(60);
    const fs::path out = BenchDir() / "out";
    std::vector<double> floorMs;
    std::vector<double> wholeMs;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool floorOk = FlyLowerBound(flight);
        const Clock::time_point middle = Clock::now();
        const bool wholeOk = FlyCommand(flight, out) == 0;
        const Clock::time_point end = Clock::now();
        if (!floorOk || !wholeOk) {
            state.SkipWithError("a replay of the hour failed");
            break;
        }
        floorMs.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        wholeMs.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    const double floor = MedianOf(floorMs);
    const double whole = MedianOf(wholeMs);
    state.counters["lower bound ms"] = floor;
    state.counters["whole ms"] = whole;
    state.counters["ratio"] = floor > 0.0 ? whole / floor : 0.0;
}
BENCHMARK(BM_HourFlightAgainstLowerBound)->Iterations(15)->Unit(benchmark::kMillisecond);

// The floor's two parts on their own.
bool SameFrames(const hsim::FlightFrame& a, const hsim::FlightFrame& b) {
    return a.time == b.time && a.airSpeed == b.airSpeed && a.verticalSpeed == b.verticalSpeed &&
           a.pitch == b.pitch && a.heading == b.heading && a.roll == b.roll &&
           a.onGround == b.onGround && a.gearUp == b.gearUp && a.gearDown == b.gearDown &&
           a.flaps == b.flaps && a.groundType == b.groundType && a.events == b.events;
}

void BM_LowerBoundReadCsv(benchmark::State& state) {
    const fs::path flight = FlightFile(60);
    // The floor flies what a replay flies: the same frames as the tool reads.
    const hsim::Flight unchecked = ReadFlightUnchecked(flight);
    const hsim::FlightParseResult checked = hsim::LoadFlightCsv(flight.string());
    if (!checked.ok ||
        !std::equal(unchecked.frames.begin(), unchecked.frames.end(), checked.flight.frames.begin(),
                    checked.flight.frames.end(), SameFrames)) {
        state.SkipWithError("the floor does not read the frames the tool reads");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFlightUnchecked(flight).frames.data());
    }
    SetCounters(state, kHourFrames);
}
BENCHMARK(BM_LowerBoundReadCsv)->Unit(benchmark::kMillisecond);

void BM_LowerBoundFly(benchmark::State& state) {
    const hsim::Flight flight = ReadFlightUnchecked(FlightFile(60));
    for (auto _ : state) {
        hsim::FlightSink discard;
        benchmark::DoNotOptimize(hsim::FlyFlight(flight, Options(false), discard).ok);
    }
    SetCounters(state, kHourFrames);
}
BENCHMARK(BM_LowerBoundFly)->Unit(benchmark::kMillisecond);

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

void BM_HourFlightEventsCsv(benchmark::State& state) {
    const hsim::Flight& flight = HourFlight();
    const hsim::FlyResult result = hsim::FlyFlight(flight, Options(true));
    for (auto _ : state) {
        benchmark::DoNotOptimize(hsim::EventsCsv(flight, result.record));
    }
    SetCounters(state, flight.frames.size());
    state.counters["calls"] = static_cast<double>(result.record.calls.size());
}
BENCHMARK(BM_HourFlightEventsCsv)->Unit(benchmark::kMillisecond);

// The replay with every device call recorded and handed on, to a sink that
// keeps nothing: against OutputOff, what the calls' records cost.
void BM_HourFlightCallsRecorded(benchmark::State& state) {
    const hsim::Flight& flight = HourFlight();
    for (auto _ : state) {
        hsim::FlightSink discard;
        const hsim::FlyResult result = hsim::FlyFlight(flight, Options(true), discard);
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
    }
    SetCounters(state, flight.frames.size());
}
BENCHMARK(BM_HourFlightCallsRecorded)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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

// The reader as a replay uses it, from the file: the check that opening
// makes of the whole file alone, and then with the frames read as flown.
void ReadFlightFile(benchmark::State& state, bool flown) {
    const fs::path flight = FlightFile(60);
    for (auto _ : state) {
        hsim::FlightCsvSource source;
        std::string error;
        if (!source.Open(flight.string(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        hsim::FlightFrame frame;
        std::string phase;
        while (flown && source.Next(frame, phase)) {
            benchmark::DoNotOptimize(frame);
        }
        benchmark::DoNotOptimize(source.EndTime());
    }
    SetCounters(state, kHourFrames);
}

void BM_HourFlightCheckCsv(benchmark::State& state) {
    ReadFlightFile(state, false);
}
BENCHMARK(BM_HourFlightCheckCsv)->Unit(benchmark::kMillisecond);

void BM_HourFlightCheckAndReadCsv(benchmark::State& state) {
    ReadFlightFile(state, true);
}
BENCHMARK(BM_HourFlightCheckAndReadCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The bench's flight file, kept: long replays compared byte for byte
    // between two builds (a report past the charts' every-frame budget).
    if (argc == 4 && std::string(argv[1]) == "--write-flight") {
        const std::size_t minutes = std::stoul(argv[2]);
        Write(argv[3], FlightCsv(hsim::BuildLongFlight(minutes * 3600)));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--peak-memory-of") {
        const int code = FlyCommand(argv[2], argv[3]);
        std::printf("%ld\n", PeakResidentKb());
        return code;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchDir(), ignored);
    return 0;
}
