// A one-hour flight at 60 frames per second (216,000 frames) replayed through
// the real plug-in and the simulated joystick: with every output file
// written, and with output off (the replay alone). Run from a Release build;
// see docs/performance.md.
#include "input/circuit.h"
#include "input/flight_csv.h"
#include "output/number_format.h"
#include "output/report_builder.h"
#include "output/trace_writer.h"
#include "run/flight_runner.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// What `haptiwing-sim fly` does after reading the flight: fly, then write
// trace.csv, events.csv, Haptiwing.log, messages.txt and report.html.
void BM_HourFlightEveryFile(benchmark::State& state) {
    const hsim::Flight& flight = HourFlight();
    const fs::path out = BenchDir() / "out";
    fs::create_directories(out);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const hsim::FlyResult result = hsim::FlyFlight(flight, Options(true));
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        const std::string trace = hsim::TraceCsv(flight, result.record);
        const std::string events = hsim::EventsCsv(flight, result.record);
        const std::string report = hsim::BuildReport(flight, result.record).Html();
        Write(out / "trace.csv", trace);
        Write(out / "events.csv", events);
        Write(out / "Haptiwing.log", result.record.log);
        Write(out / "messages.txt", hsim::MessagesText(flight, result.record));
        Write(out / "report.html", report);
        bytes = trace.size() + events.size() + report.size();
    }
    SetCounters(state, flight.frames.size());
    state.counters["MB written"] = static_cast<double>(bytes) / 1.0e6;
}
BENCHMARK(BM_HourFlightEveryFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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

// Reading an hour's flight file, made from the long flight.
std::string HourFlightCsv() {
    const hsim::Flight& flight = HourFlight();
    std::string text = "time,air_speed,vertical_speed,pitch,heading,roll,on_ground,gear_up,"
                       "gear_down,flaps,ground,event\n";
    for (const hsim::FlightFrame& f : flight.frames) {
        hsim::AppendFixed(text, f.time, 4);
        for (double value :
             {double{f.airSpeed}, double{f.verticalSpeed}, f.pitch, f.heading, f.roll}) {
            text += ',';
            hsim::AppendFixed(text, value, 4);
        }
        for (std::int32_t value : {f.onGround, f.gearUp, f.gearDown, f.flaps, f.groundType}) {
            text += ',';
            hsim::AppendInt(text, value);
        }
        text += ',';
        text += hsim::EventNames(f.events);
        text += '\n';
    }
    return text;
}

void BM_HourFlightParseCsv(benchmark::State& state) {
    const std::string text = HourFlightCsv();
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

BENCHMARK_MAIN();
