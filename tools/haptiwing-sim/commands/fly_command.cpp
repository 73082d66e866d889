#include "commands/fly_command.h"

#include "check-ini/flight_warnings.h"
#include "input/circuit.h"
#include "input/file_bytes.h"
#include "input/flight_csv.h"
#include "output/live_progress.h"
#include "output/output_set.h"
#include "output/replay_files.h"
#include "output/report_builder.h"
#include "output/report_sink.h"
#include "run/flight_runner.h"
#include "run/frame_pacer.h"
#include "run/private_folder.h"
#include "run/stop_request.h"
#include "run/system_stick.h"
#include "sim/host/plugin_library.h"
#include "support/config.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace hsim {

namespace {

// How long a real joystick may take to appear (Wine's input bus shows one a
// moment after the program starts).
constexpr double kJoystickWaitSeconds = 5.0;

std::string FlightDuration(const FlightSource& flight) {
    const double seconds = flight.EndTime();
    const long whole = static_cast<long>(seconds + 0.5);
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

} // namespace

std::string DefaultPluginPath() {
    const fs::path beside = standin::PluginLibrary::DefaultPath();
    const fs::path above = beside.parent_path().parent_path() / beside.filename();
    return fs::exists(beside) || !fs::exists(above) ? beside.string() : above.string();
}

std::string DefaultIniPath() {
    const fs::path local = fs::path("samples") / "Haptiwing.ini";
    if (fs::exists(local)) {
        return local.string();
    }
#ifdef HAPTIWING_SOURCE_DIR
    const fs::path source = fs::path(HAPTIWING_SOURCE_DIR) / "samples" / "Haptiwing.ini";
    if (fs::exists(source)) {
        return source.string();
    }
#endif
    return std::string();
}

int RunFly(const FlyArguments& arguments, std::ostream& out, std::ostream& err) {
    // A flight file is read as it is flown, so that a long one is never held whole.
    const Flight circuit = arguments.flightFile.empty() ? BuildCircuit() : Flight();
    FlightInMemory circuitSource(circuit);
    FlightCsvSource fileSource;
    FlightSource& flight = arguments.flightFile.empty() ? static_cast<FlightSource&>(circuitSource)
                                                        : static_cast<FlightSource&>(fileSource);
    if (!arguments.flightFile.empty()) {
        std::string error;
        if (!fileSource.Open(arguments.flightFile, error)) {
            err << "haptiwing-sim: " << error << "\n";
            return kExitBadInput;
        }
    }

    FlyOptions options;
    options.iniPath = arguments.iniFile.empty() ? DefaultIniPath() : arguments.iniFile;
    if (options.iniPath.empty()) {
        err << "haptiwing-sim: no INI file: samples/Haptiwing.ini is not here; name one with "
               "--ini\n";
        return kExitBadInput;
    }
    std::string iniBytes;
    if (!ReadFileBytes(options.iniPath, iniBytes)) {
        err << "haptiwing-sim: " << options.iniPath
            << ": cannot read the INI file: " << UnreadableReason(options.iniPath) << "\n";
        return kExitBadInput;
    }
    options.aircraft = arguments.aircraft.empty() ? kCircuitAircraft : arguments.aircraft;
    options.stick = arguments.stick;
    options.pluginPath = arguments.pluginPath.empty() ? DefaultPluginPath() : arguments.pluginPath;
    if (!fs::is_regular_file(options.pluginPath)) {
        err << "haptiwing-sim: cannot load the plug-in " << options.pluginPath << ": "
            << UnreadableReason(options.pluginPath) << "\n";
        return kExitRunFailed;
    }

    const bool systemStick = arguments.stick == kSystemStick;
    std::string unavailable;
    if (systemStick && !SystemStickAvailable(unavailable)) {
        err << "haptiwing-sim: " << unavailable << "\n";
        return kExitUsage;
    }
    SystemPaceClock clock;
    FramePacer pacer(clock);
    if (systemStick || arguments.realTime) {
        options.pacer = &pacer;
    }
    if (systemStick) {
        options.stopWithoutJoystick = true;
        options.connectStick = [&](std::string& failure) {
            std::string dinputPath;
            std::string joystick;
            if (!ConnectSystemStick(kJoystickWaitSeconds, dinputPath, joystick, failure)) {
                return false;
            }
            if (!arguments.quiet) {
                out << "The system's DirectInput (" << dinputPath << "): "
                    << (joystick.empty() ? std::string("no force-feedback joystick attached")
                                         : joystick)
                    << "\n";
                if (!joystick.empty()) {
                    out << "Hold the stick: the flight plays its forces in real time ("
                        << FlightDuration(flight) << "). Ctrl+C stops it and releases the "
                        << "stick.\n";
                }
            }
            return true;
        };
    }

    OutputSet files(arguments.outDir);
    if (!files.Prepare()) {
        err << "haptiwing-sim: " << files.error() << "\n";
        return kExitRunFailed;
    }
    const PrivateFolder workDir;
    if (workDir.path().empty()) {
        err << "haptiwing-sim: no folder for the plug-in to run in: " << workDir.error() << "\n";
        return kExitRunFailed;
    }
    options.workDir = workDir.path().string();

    ReplayFiles written(files);
    ReportBuilder report; // what the report and the summary use
    ReportSink reporter(report);
    LiveProgress progress(out);
    std::vector<FlightSink*> sinks = {&written, &reporter};
    if (options.pacer != nullptr && !arguments.quiet) {
        sinks.push_back(&progress);
    }
    SinkFanOut sink(sinks);
    FlyResult result;
    {
        StopOnInterrupt stopOnCtrlC;
        result = FlyFlight(flight, options, sink);
    }
    if (!result.ok) {
        err << "haptiwing-sim: " << result.error << "\n";
        return kExitRunFailed;
    }
    written.Finish();
    const FlightRecord& names = result.record;
    report.SetHeading({names.flightName, names.aircraft, names.stick, names.iniName});
    files.Add("report.html").Append(report.Html());
    if (!files.Commit()) {
        err << "haptiwing-sim: " << files.error() << "; " << arguments.outDir
            << " keeps what it held\n";
        return kExitRunFailed;
    }

    if (result.noJoystick) {
        err << "haptiwing-sim: the system's DirectInput has no force-feedback joystick for the "
               "plug-in (see "
            << (fs::path(arguments.outDir) / "Haptiwing.log").string()
            << "): plug one in, switch it on and fly again\n";
        return kExitRunFailed;
    }
    if (!arguments.quiet) {
        // The host's name field holds 63 characters: the plug-in looks up no more.
        out << FlightIniWarnings(IniFile(options.iniPath, iniBytes), options.iniPath,
                                 options.aircraft.substr(0, kAircraftNameSize - 1));
        out << report.SummaryText(arguments.outDir, files.names());
        // In full, as the tool may run from anywhere.
        out << "Report: "
            << fs::absolute(fs::path(arguments.outDir) / "report.html").lexically_normal().string()
            << "\n";
    }
    if (result.stopped) {
        err << "haptiwing-sim: stopped after frame " << result.framesFlown
            << "; the plug-in has released the stick\n";
        return kExitStopped;
    }
    return kExitOk;
}

} // namespace hsim
