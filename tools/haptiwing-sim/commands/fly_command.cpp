#include "commands/fly_command.h"

#include "check-ini/check_ini.h"
#include "check-ini/flight_notes.h"
#include "check-ini/flight_warnings.h"
#include "input/circuit.h"
#include "input/file_bytes.h"
#include "input/flight_csv.h"
#include "input/recording_source.h"
#include "output/live_progress.h"
#include "output/output_set.h"
#include "output/replay_files.h"
#include "output/report_builder.h"
#include "output/report_sink.h"
#include "output/stick_headlines.h"
#include "run/flight_runner.h"
#include "run/frame_pacer.h"
#include "run/private_folder.h"
#include "run/recorded_answers.h"
#include "run/stop_request.h"
#include "run/system_stick.h"
#include "sim/host/plugin_library.h"
#include "support/config.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace hsim {

namespace {

// How long a real joystick may take to appear (Wine's input bus shows one a
// moment after the program starts).
constexpr double kJoystickWaitSeconds = 5.0;
// Where a stopped flight's files go, within the output folder, so that the
// folder keeps the last complete flight's.
constexpr char kStoppedFolder[] = "stopped";

} // namespace

std::string DurationText(double seconds) {
    const long whole = seconds > 0.0 ? static_cast<long>(seconds + 0.5) : 0;
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

std::string DefaultPluginPath() {
    const fs::path beside = standin::PluginLibrary::DefaultPath();
    const fs::path above = beside.parent_path().parent_path() / beside.filename();
    return fs::exists(beside) || !fs::exists(above) ? beside.string() : above.string();
}

std::string DefaultIniPath() {
    for (const fs::path& local :
         {fs::path("Haptiwing.ini"), fs::path("samples") / "Haptiwing.ini"}) {
        if (fs::is_regular_file(local)) {
            return local.string();
        }
    }
#ifdef HAPTIWING_SOURCE_DIR
    const fs::path source = fs::path(HAPTIWING_SOURCE_DIR) / "samples" / "Haptiwing.ini";
    if (fs::exists(source)) {
        return source.string();
    }
#endif
    return std::string();
}

std::string FlightFormatDocument() {
    const fs::path bundled =
        fs::path(standin::PluginLibrary::DefaultPath()).parent_path() / "flight-format.txt";
    return fs::is_regular_file(bundled) ? AsTyped(bundled.string())
                                        : AsTyped("docs/flight-format.md");
}

std::string AsTyped(const std::string& path) {
    fs::path typed(path);
    if (typed.is_absolute()) {
        std::error_code error;
        const fs::path here = fs::current_path(error);
        const fs::path relative = typed.lexically_proximate(here);
        if (!error && !relative.empty() && *relative.begin() != "..") {
            typed = relative;
        }
    }
    return typed.lexically_normal().make_preferred().string();
}

namespace {

// The flight to fly: the built-in circuit, or a flight file or a recording
// read as it is flown, so that a long one is never held whole.
class ChosenFlight {
public:
    // False, with the reason, when the file cannot be opened.
    bool Open(const std::string& file, std::string& error) {
        if (file.empty()) {
            circuit_ = BuildCircuit();
            source_ = &circuitSource_;
            return true;
        }
        if (IsRecordingFile(file)) {
            source_ = &recordingSource_;
            return recordingSource_.Open(file, error);
        }
        source_ = &fileSource_;
        return fileSource_.Open(file, error);
    }
    FlightSource& source() { return *source_; }
    // Null unless the flight is a recording.
    const RecordingSource* recording() const {
        return source_ == &recordingSource_ ? &recordingSource_ : nullptr;
    }

private:
    Flight circuit_;
    FlightInMemory circuitSource_{circuit_};
    FlightCsvSource fileSource_;
    RecordingSource recordingSource_;
    FlightSource* source_ = nullptr;
};

// The aircraft name the plug-in looked up in the INI file of a recording.
std::string RecordedSection(const RecordingHeader& header) {
    return header.hasSection ? header.section : header.aircraft;
}

// A recording's own line in the summary and the report.
std::string RecordingLine(const RecordingSource& recording) {
    const RecordingHeader& header = recording.header();
    std::string line = "Recorded " + (header.date.empty() ? "(no date)" : header.date) +
                       " by the plug-in " +
                       (header.plugin.empty() ? "(no version)" : "\"" + header.plugin + "\"");
    if (header.hasAircraft) {
        line += header.aircraft.empty() ? ", no user aircraft"
                                        : ", aircraft \"" + header.aircraft + "\"";
    }
    if (header.hasSection) {
        line +=
            ", section [" + header.section + "] " + (header.sectionFound ? "found" : "not found");
    }
    line += header.hasStick ? ", stick \"" + header.stick + "\" with " +
                                  std::to_string(header.stickAxes) + " actuated axes"
                            : ", no joystick connected";
    const auto count = [](std::size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    line += "; " + count(recording.frameCount(), "frame") + ", " +
            count(recording.situationCount(), "situation") + ", " + DescribeEnd(recording.end());
    if (recording.end().kind == RecordingEnd::Kind::Cut) {
        line += " (flown to its last whole row)";
    }
    return line;
}

// haptiwing-sim fly in its steps, each of which either lets the next go on
// (kExitOk) or ends the command with its status, having said why.
class FlyCommand {
public:
    FlyCommand(const FlyArguments& arguments, std::ostream& out, std::ostream& err)
        : arguments_(arguments), out_(out), err_(err), files_(arguments.outDir), progress_(out) {}

    int OpenFlight();
    int ReadIni();
    int FindPlugin();
    int ChooseStick();
    int PrepareFolders();
    int Fly();
    int WriteSet();
    int Summarise();

private:
    bool ConnectTheSystemStick(std::string& failure);
    // The folder the set went to.
    std::string SetFolder() const;
    // The host's name field holds 63 characters: the plug-in looks up no more.
    std::string AircraftAsUsed() const {
        return options_.aircraft.substr(0, kAircraftNameSize - 1);
    }
    bool CopyRecordings();

    const FlyArguments& arguments_;
    std::ostream& out_;
    std::ostream& err_;
    ChosenFlight flight_;
    FlyOptions options_;
    std::string iniBytes_;
    SystemPaceClock clock_;
    FramePacer pacer_{clock_};
    // From the flight's start until the files are in place and the private
    // folder is gone (members go in reverse order): a Ctrl+C, or a hang-up the
    // Wine launcher turns into one, stops the flight and never cuts the files.
    std::optional<StopOnInterrupt> stopOnCtrlC_;
    OutputSet files_;
    std::optional<PrivateFolder> workDir_;
    std::optional<ReplayFiles> written_;
    ReportBuilder report_; // what the report and the summary use
    ReportSink reporter_{report_};
    LiveProgress progress_;
    FlyResult result_;
};

int FlyCommand::OpenFlight() {
    std::string error;
    if (!flight_.Open(arguments_.flightFile, error)) {
        err_ << "haptiwing-sim: " << error << "\n";
        return kExitBadInput;
    }
    if (flight_.recording() != nullptr && !arguments_.aircraft.empty()) {
        err_ << "haptiwing-sim: --aircraft: a recording gives the aircraft as the host named it "
                "in every frame; leave the option out\n";
        return kExitUsage;
    }
    return kExitOk;
}

int FlyCommand::ReadIni() {
    options_.iniPath = arguments_.iniFile.empty() ? DefaultIniPath() : arguments_.iniFile;
    if (options_.iniPath.empty()) {
        err_ << "haptiwing-sim: no INI file: neither Haptiwing.ini nor samples/Haptiwing.ini is "
                "here; name one with --ini\n";
        return kExitBadInput;
    }
    if (!ReadFileBytes(options_.iniPath, iniBytes_)) {
        err_ << "haptiwing-sim: " << options_.iniPath
             << ": cannot read the INI file: " << UnreadableReason(options_.iniPath) << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

int FlyCommand::FindPlugin() {
    options_.aircraft = arguments_.aircraft.empty() ? kCircuitAircraft : arguments_.aircraft;
    if (const RecordingSource* recording = flight_.recording()) {
        options_.aircraft = RecordedSection(recording->header());
    }
    options_.stick = arguments_.stick;
    options_.pluginPath =
        arguments_.pluginPath.empty() ? DefaultPluginPath() : arguments_.pluginPath;
    if (!fs::is_regular_file(options_.pluginPath)) {
        err_ << "haptiwing-sim: cannot load the plug-in " << options_.pluginPath << ": "
             << UnreadableReason(options_.pluginPath) << "\n";
        return kExitRunFailed;
    }
    return kExitOk;
}

// A simulated stick needs nothing more; the system's is connected as the
// flight begins, and paces it.
int FlyCommand::ChooseStick() {
    const bool systemStick = arguments_.stick == kSystemStick;
    std::string unavailable;
    if (systemStick && !SystemStickAvailable(unavailable)) {
        err_ << "haptiwing-sim: " << unavailable << "\n";
        return kExitUsage;
    }
    if (systemStick || arguments_.realTime) {
        options_.pacer = &pacer_;
    }
    const RecordingSource* recording = flight_.recording();
    if (recording != nullptr && !arguments_.stickGiven) {
        const RecordingHeader& header = recording->header();
        options_.stick = header.hasStick ? header.stick + " (as recorded)" : "none (as recorded)";
        options_.connectStick = [&header](std::string&) {
            simdi::Joystick stick;
            if (RecordedStick(header, stick)) {
                simdi::AddJoystick(stick);
            }
            return true;
        };
    }
    if (systemStick) {
        options_.stopWithoutJoystick = true;
        options_.connectStick = [this](std::string& failure) {
            return ConnectTheSystemStick(failure);
        };
    }
    return kExitOk;
}

// The plug-in's recordings of the flight into the set, under recordings/.
bool FlyCommand::CopyRecordings() {
    std::vector<char> block(1 << 16);
    for (const fs::path& path : result_.recordings) {
        OutputFile& copy =
            files_.Add((fs::path(kOutputRecordingsFolder) / path.filename()).generic_string());
        std::ifstream in(path, std::ios::binary);
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) ||
               in.gcount() > 0) {
            copy.Append(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
        }
        if (in.bad() || !in.eof()) {
            err_ << "haptiwing-sim: cannot read the plug-in's recording " << path.string() << ": "
                 << UnreadableReason(path.string()) << "; " << arguments_.outDir
                 << " keeps what it held\n";
            return false;
        }
    }
    return true;
}

bool FlyCommand::ConnectTheSystemStick(std::string& failure) {
    std::string dinputPath;
    std::string joystick;
    if (!ConnectSystemStick(kJoystickWaitSeconds, dinputPath, joystick, failure)) {
        return false;
    }
    if (!arguments_.quiet) {
        out_ << "The system's DirectInput (" << dinputPath << "): "
             << (joystick.empty() ? std::string("no force-feedback joystick attached") : joystick)
             << "\n";
        if (!joystick.empty()) {
            out_ << "Hold the stick: the flight plays its forces in real time ("
                 << DurationText(flight_.source().EndTime())
                 << "). Ctrl+C stops it and releases the "
                 << "stick.\n";
        }
        out_ << std::flush; // said before the flight begins
    }
    return true;
}

// The output folder, and the private folder the plug-in runs in.
int FlyCommand::PrepareFolders() {
    if (!files_.Prepare()) {
        err_ << "haptiwing-sim: " << files_.error() << "\n";
        return kExitRunFailed;
    }
    workDir_.emplace();
    if (workDir_->path().empty()) {
        err_ << "haptiwing-sim: no folder for the plug-in to run in: " << workDir_->error() << "\n";
        return kExitRunFailed;
    }
    options_.workDir = workDir_->path().string();
    return kExitOk;
}

int FlyCommand::Fly() {
    const IniReport ini = AnalyseIni(IniFile(options_.iniPath, iniBytes_));
    for (const AircraftReport& aircraft : ini.aircraft) {
        if (profile::SameProfileName(aircraft.section, AircraftAsUsed()) && aircraft.found()) {
            report_.SetProfile(aircraft.profile, ini.options.UseBuffetingEffect == 1);
            break;
        }
    }
    written_.emplace(files_);
    std::vector<FlightSink*> sinks = {&*written_, &reporter_};
    if (options_.pacer != nullptr && !arguments_.quiet) {
        sinks.push_back(&progress_);
    }
    SinkFanOut sink(sinks);
    stopOnCtrlC_.emplace();
    result_ = FlyFlight(flight_.source(), options_, sink);
    if (!result_.ok) {
        err_ << "haptiwing-sim: " << result_.error << "\n";
        return kExitRunFailed;
    }
    return kExitOk;
}

// trace.csv, events.csv, Haptiwing.log, messages.txt and report.html in
// place together.
int FlyCommand::WriteSet() {
    written_->Finish();
    const FlightRecord& names = result_.record;
    const std::string stopped =
        result_.stopped ? "stopped by Ctrl+C after frame " + std::to_string(result_.framesFlown)
                        : std::string();
    const RecordingSource* recording = flight_.recording();
    report_.SetHeading({names.flightName, names.aircraft, names.stick, names.iniName,
                        names.iniSection, stopped,
                        arguments_.stick == kSystemStick && RunningUnderWine(),
                        recording != nullptr ? RecordingLine(*recording) : std::string()});
    const IniFile ini(options_.iniPath, iniBytes_);
    for (FlightNote& note : FlightIniNotes(ini, AircraftAsUsed())) {
        report_.AddNote(std::move(note));
    }
    files_.Add("report.html").Append(report_.Html());
    if (!CopyRecordings()) {
        return kExitRunFailed;
    }
    if (!(result_.stopped ? files_.CommitInto(kStoppedFolder) : files_.Commit())) {
        err_ << "haptiwing-sim: " << files_.error() << "; " << arguments_.outDir
             << " keeps what it held\n";
        return kExitRunFailed;
    }
    return kExitOk;
}

std::string FlyCommand::SetFolder() const {
    const fs::path folder = fs::path(arguments_.outDir);
    return (result_.stopped ? folder / kStoppedFolder : folder).string();
}

// What the flight found, on the terminal, and the status it ends with.
int FlyCommand::Summarise() {
    if (result_.noJoystick) {
        err_ << "haptiwing-sim: the system's DirectInput has no force-feedback joystick for the "
                "plug-in (see "
             << (fs::path(arguments_.outDir) / "Haptiwing.log").string()
             << "): plug one in, switch it on and fly again\n";
        return kExitRunFailed;
    }
    if (!arguments_.quiet) {
        // The host's name field holds 63 characters: the plug-in looks up no more.
        out_ << FlightIniWarnings(IniFile(options_.iniPath, iniBytes_), options_.iniPath,
                                  AircraftAsUsed());
        out_ << report_.SummaryText(SetFolder(), files_.names());
        if (result_.stopped) {
            out_ << "The stopped flight's files are in " << SetFolder() << "; " << arguments_.outDir
                 << " keeps those of the last complete flight.\n";
        }
        // In full, as the tool may run from anywhere.
        out_ << "Report: "
             << fs::absolute(fs::path(SetFolder()) / "report.html").lexically_normal().string()
             << "\n";
    }
    if (result_.stopped) {
        err_ << "haptiwing-sim: stopped after frame " << result_.framesFlown
             << "; the plug-in has released the stick; the files are in " << SetFolder() << "\n";
        return StickLostOrFull(report_) ? kExitStickFailed : kExitStopped;
    }
    if (!report_.JoystickFound() && report_.NoHostWindow()) {
        err_ << "haptiwing-sim: the host had no window for the plug-in to open the joystick on "
                "(see "
             << (fs::path(arguments_.outDir) / "Haptiwing.log").string()
             << "), so the stick felt nothing: under Wine, give it a display\n";
        return kExitRunFailed;
    }
    return StickLostOrFull(report_) ? kExitStickFailed : kExitOk;
}

} // namespace

int RunFly(const FlyArguments& arguments, std::ostream& out, std::ostream& err) {
    using Step = int (FlyCommand::*)();
    static constexpr Step kSteps[] = {
        &FlyCommand::OpenFlight,     // the flight file, or the built-in circuit
        &FlyCommand::ReadIni,        // the INI file the plug-in will read
        &FlyCommand::FindPlugin,     // the plug-in, the aircraft, the stick preset
        &FlyCommand::ChooseStick,    // a simulated stick, or the system's in real time
        &FlyCommand::PrepareFolders, // the output folder, the plug-in's working folder
        &FlyCommand::Fly,            // the flight through the plug-in
        &FlyCommand::WriteSet,       // the files, in place together
        &FlyCommand::Summarise,      // what the flight found, on the terminal
    };
    FlyCommand fly(arguments, out, err);
    for (const Step step : kSteps) {
        if (const int status = (fly.*step)(); status != kExitOk) {
            return status;
        }
    }
    return kExitOk;
}

} // namespace hsim
