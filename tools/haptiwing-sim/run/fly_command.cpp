#include "run/fly_command.h"

#include "input/circuit.h"
#include "input/flight_csv.h"
#include "output/report_builder.h"
#include "output/trace_writer.h"
#include "run/flight_runner.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace hsim {

namespace {

bool WriteFile(const fs::path& path, const std::string& bytes, std::ostream& err) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    if (!file) {
        err << "haptiwing-sim: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

} // namespace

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

    const fs::path outDir(arguments.outDir);
    std::error_code error;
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
    options.workDir = workDir.string();

    const FlyResult result = FlyFlight(flight, options);
    fs::remove_all(workDir, error);
    if (!result.ok) {
        err << "haptiwing-sim: " << result.error << "\n";
        return kExitRunFailed;
    }

    const FlightRecord& record = result.record;
    const ReportBuilder report = BuildReport(flight, record);
    const std::vector<std::string> files = {"trace.csv", "events.csv", "Haptiwing.log",
                                            "messages.txt", "report.html"};
    const bool written = WriteFile(outDir / "trace.csv", TraceCsv(flight, record), err) &&
                         WriteFile(outDir / "events.csv", EventsCsv(flight, record), err) &&
                         WriteFile(outDir / "Haptiwing.log", record.log, err) &&
                         WriteFile(outDir / "messages.txt", MessagesText(flight, record), err) &&
                         WriteFile(outDir / "report.html", report.Html(), err);
    if (!written) {
        return kExitRunFailed;
    }
    if (!arguments.quiet) {
        out << report.SummaryText(outDir.string(), files);
        out << "Report: " << (outDir / "report.html").string() << "\n";
    }
    return kExitOk;
}

} // namespace hsim
