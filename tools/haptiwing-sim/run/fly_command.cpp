/*
 * Turns the command's arguments into one flight, flies it and writes five files about it. RunFly
 * takes the flight from a CSV file or the built-in circuit, settles the options, and hands both to
 * FlyFlight, whose record feeds the report and the traces. The flight, the INI file and the
 * presence of a system DirectInput are checked before the output folder is made, so a refusal
 * there leaves nothing on disk. The exit code tells bad input, a failed run and a stopped flight
 * apart.
 */
#include "run/fly_command.h"

#include "input/circuit.h"
#include "input/flight_csv.h"
#include "output/report_builder.h"
#include "output/trace_writer.h"
#include "run/flight_runner.h"
#include "run/frame_pacer.h"
#include "run/stop_request.h"
#include "run/system_stick.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace hsim {

namespace {

bool WriteFile(const fs::path& path, const std::string& bytes, std::ostream& err) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // Closed before the test, because buffered bytes may only reach the disk here. A failed open,
    // write or close each leaves the stream in a failed state, so the one test below covers all
    // three.
    file.close();
    if (!file) {
        err << "haptiwing-sim: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

// How long a real joystick may take to appear (Wine's input bus shows one a
// moment after the program starts).
constexpr double kJoystickWaitSeconds = 5.0;

// The last frame's time, rounded to the nearest second: 125.6 becomes 126 and reads "2 min 6 s". A
// flight without frames gives "0 min 0 s".
std::string FlightDuration(const Flight& flight) {
    const double seconds = flight.frames.empty() ? 0.0 : flight.frames.back().time;
    const long whole = static_cast<long>(seconds + 0.5);
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

} // namespace

// A sample below the current directory wins over the one in the source tree, which is tried only
// in builds that define its path. Empty when neither exists; RunFly then asks for --ini.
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
    Flight flight;
    if (arguments.flightFile.empty()) {
        flight = BuildCircuit();
    } else {
        FlightParseResult parsed = LoadFlightCsv(arguments.flightFile);
        if (!parsed.ok) {
            err << "haptiwing-sim: " << parsed.error << "\n";
            return kExitBadInput;
        }
        flight = std::move(parsed.flight);
        flight.name = fs::path(arguments.flightFile).filename().string();
    }

    FlyOptions options;
    options.iniPath = arguments.iniFile.empty() ? DefaultIniPath() : arguments.iniFile;
    if (options.iniPath.empty()) {
        err << "haptiwing-sim: no INI file: samples/Haptiwing.ini is not here; name one with "
               "--ini\n";
        return kExitBadInput;
    }
    if (!fs::is_regular_file(options.iniPath)) {
        err << "haptiwing-sim: " << options.iniPath << ": no such INI file\n";
        return kExitBadInput;
    }
    options.aircraft = arguments.aircraft.empty() ? kCircuitAircraft : arguments.aircraft;
    options.stick = arguments.stick;
    options.pluginPath = arguments.pluginPath;

    const bool systemStick = arguments.stick == kSystemStick;
    std::string unavailable;
    if (systemStick && !SystemStickAvailable(unavailable)) {
        err << "haptiwing-sim: " << unavailable << "\n";
        return kExitUsage;
    }
    // Both live until RunFly returns, because the options keep a pointer to the pacer and the
    // pacer a reference to the clock. With a simulated stick and no real-time request the pointer
    // stays null and the flight is not held back.
    SystemPaceClock clock;
    FramePacer pacer(clock);
    if (systemStick || arguments.realTime) {
        options.pacer = &pacer;
    }
    if (systemStick) {
        options.stopWithoutJoystick = true;
        // Runs inside FlyFlight, so the locals it captures by reference are still alive. An absent
        // joystick still returns true: the plug-in then gets its start-up frame and writes its
        // log, and stopWithoutJoystick ends the flight there.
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

    const fs::path outDir(arguments.outDir);
    std::error_code error;
    // A folder that already exists is no error, so a repeated run goes on and replaces the files
    // of the one before.
    fs::create_directories(outDir, error);
    if (error) {
        err << "haptiwing-sim: cannot create " << outDir.string() << ": " << error.message()
            << "\n";
        return kExitRunFailed;
    }
    // The plug-in runs in a directory of its own below the output, as in a
    // simulator's folder: it reads Modules/Pc/Haptiwing.ini and writes its log
    // beside it. The log is kept; the folder goes.
    const fs::path workDir = fs::absolute(outDir / "flight-work");
    // The path is absolute because this folder becomes the current directory during the flight,
    // where a relative path would point somewhere else.
    options.workDir = workDir.string();

    FlyResult result;
    {
        // Lives only as long as the flight: while the files are written, Ctrl+C has its former
        // effect again. The request is forgotten with it, so result.stopped is what remembers the
        // stop.
        StopOnInterrupt stopOnCtrlC;
        result = FlyFlight(flight, options);
    }
    // Comes before the check of the result so that a failed flight leaves no folder either. The
    // log is already in the record. A failed removal does not change the outcome.
    fs::remove_all(workDir, error);
    if (!result.ok) {
        err << "haptiwing-sim: " << result.error << "\n";
        return kExitRunFailed;
    }
    // What was not flown is not reported.
    flight.frames.resize(result.framesFlown);

    const FlightRecord& record = result.record;
    const ReportBuilder report = BuildReport(flight, record);
    const std::vector<std::string> files = {"trace.csv", "events.csv", "Haptiwing.log",
                                            "messages.txt", "report.html"};
    // The chain ends at the first file that cannot be written, so one message appears and the
    // files before it stay.
    const bool written = WriteFile(outDir / "trace.csv", TraceCsv(flight, record), err) &&
                         WriteFile(outDir / "events.csv", EventsCsv(flight, record), err) &&
                         WriteFile(outDir / "Haptiwing.log", record.log, err) &&
                         WriteFile(outDir / "messages.txt", MessagesText(flight, record), err) &&
                         WriteFile(outDir / "report.html", report.Html(), err);
    if (!written) {
        return kExitRunFailed;
    }
    // Checked only after the files are written, since the message sends the user to the log.
    if (result.noJoystick) {
        err << "haptiwing-sim: the system's DirectInput has no force-feedback joystick for the "
               "plug-in (see "
            << (outDir / "Haptiwing.log").string()
            << "): plug one in, switch it on and fly again\n";
        return kExitRunFailed;
    }
    if (!arguments.quiet) {
        out << report.SummaryText(outDir.string(), files);
        out << "Report: " << (outDir / "report.html").string() << "\n";
    }
    // A stopped flight has its files and summary by now, covering the frames flown; only the exit
    // code and this message set it apart.
    if (result.stopped) {
        err << "haptiwing-sim: stopped after frame " << result.framesFlown
            << "; the plug-in has released the stick\n";
        return kExitStopped;
    }
    return kExitOk;
}

} // namespace hsim
