/*
 * Turns a command line into one call of a command's Run function and hands back its exit status.
 * RunCli builds a CLI11 app, and the Add functions register one subcommand apiece, tying its
 * options by reference to local variables of RunCli, which therefore have to outlive the parse.
 * Parse fills those variables, or ends the run with the status for help or for a wrong line. Which
 * subcommand was parsed then decides where the filled variables go. The help texts are put
 * together while the options are registered, so they reflect the files found in the current folder
 * at that moment.
 */
#include "cli.h"

#include "check-ini/check_ini_command.h"
#include "commands/compare_command.h"
#include "commands/fly_command.h"
#include "commands/recordings_command.h"
#include "commands/versus_command.h"
#include "input/circuit.h"
#include "input/stick_presets.h"
#include "run/system_stick.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace hsim {

namespace {

void AddStickLine(std::string& text, const char* name, const char* description) {
    text += "  ";
    text += name;
    const std::size_t length = std::strlen(name);
    // Descriptions line up after a name column of 20: a name of 6 characters gets 14 blanks. From
    // 20 characters on, one blank keeps name and description apart; the subtraction is unsigned
    // and would wrap to a huge count for a longer name.
    text.append(length < 20 ? 20 - length : 1, ' ');
    text += description;
    text += "\n";
}

// The system's stick is added by hand because it is not among the presets; StickNames has to offer
// the same set, or the help and the check on --stick would disagree.
std::string StickHelp() {
    std::string text = "Simulated joysticks (--stick):\n";
    for (const StickPreset& preset : StickPresets()) {
        AddStickLine(text, preset.name, preset.description);
    }
    text += "Your own joystick (--stick):\n";
    AddStickLine(text, kSystemStick,
                 "the force-feedback joystick attached to this computer, through the system's "
                 "DirectInput, in real time (Windows build; hold the stick, Ctrl+C stops)");
    return text;
}

std::vector<std::string> StickNames() {
    std::vector<std::string> names;
    for (const StickPreset& preset : StickPresets()) {
        names.push_back(preset.name);
    }
    names.push_back(kSystemStick);
    return names;
}

// Options of fly whose value, given but empty, would silently mean the
// default: what to give instead.
struct NonEmptyOption {
    // Spelled exactly as AddFlyCommand registers it: EmptyOption looks the option up by this text,
    // and CLI11 throws for a name it does not know.
    const char* name;
    // Ends the message after "is empty: ", so it is worded as an instruction.
    const char* hint;
};
const NonEmptyOption kNonEmptyOptions[] = {
    {"--ini", "name the INI file, or leave the option out for the default one (see fly --help)"},
    {"--aircraft", "give the aircraft's name as the simulator shows it, or leave the option out "
                   "for the circuit's aircraft"},
    {"--plugin", "name the plug-in library, or leave the option out for the one beside this "
                 "program"},
    {"--out", "name the folder for the results, or leave the option out for out"},
    {"--versus", "name the second INI file, or leave the option out for one flight"},
};

// Shown below the general help and below that of the four subcommands; the numbers have to stay in
// step with the kExit constants.
const char kExitCodes[] = "Exit status: 0 done, 1 check-ini found warnings, 2 wrong command "
                          "line, 3 unreadable or malformed flight or INI file, 4 the plug-in "
                          "could not be loaded, an output file not written or no joystick "
                          "found by the system, 5 stopped by Ctrl+C, 6 the stick stopped "
                          "answering or its effect memory was full (so even when stopped by "
                          "Ctrl+C; the files are written).";

// The default files as fly --help names them: the ones this folder has, as
// typed here, so that the help of the bundle's tool names the bundle's files.
std::string IniHelp() {
    // An empty path means that no default file was found, and the help then says which places were
    // tried.
    const std::string ini = DefaultIniPath();
    return "The INI file the plug-in reads (default: " +
           (ini.empty() ? std::string("Haptiwing.ini, else samples/Haptiwing.ini, of the working "
                                      "folder; neither is here")
                        : AsTyped(ini)) +
           ")";
}

std::string PluginHelp() {
    const std::string plugin = DefaultPluginPath();
    // DefaultPluginPath gives a path even when no library is there, so the file is looked for
    // before the help names it as the default.
    return "The plug-in library (default: " +
           (std::filesystem::is_regular_file(plugin)
                ? AsTyped(plugin)
                : std::string("the one beside this program, else the one in the folder above "
                              "it; neither is there")) +
           ")";
}

CLI::App* AddFlyCommand(CLI::App& app, FlyArguments& fly, std::string& versusIni) {
    // Set before --stick is registered, because capture_default_str copies the value the variable
    // has at that moment into the help.
    fly.stick = kDefaultStick;
    CLI::App* flyCommand = app.add_subcommand(
        "fly", "Fly a flight (the built-in circuit when no FLIGHT is given) and write trace.csv, "
               "events.csv, Haptiwing.log, messages.txt and report.html");
    flyCommand->add_option("FLIGHT", fly.flightFile,
                           "A flight file (CSV) or a recording the plug-in made (see " +
                               FlightFormatDocument() + ")");
    // No default is stored in the variable: it stays empty when the option is left out, and the
    // fly command then looks for the default file itself.
    flyCommand->add_option("--ini", fly.iniFile, IniHelp());
    flyCommand->add_option("--aircraft", fly.aircraft,
                           "The user aircraft's name as the host gives it, which names its INI "
                           "section (default: " +
                               std::string(kCircuitAircraft) + "); a recording names its own");
    flyCommand
        ->add_option("--stick", fly.stick,
                     "The joystick, by name (see below; a recording's is shaped as the "
                     "recorded one)")
        ->check(CLI::IsMember(StickNames()))
        ->capture_default_str();
    flyCommand->add_option("--plugin", fly.pluginPath, PluginHelp());
    flyCommand->add_option("--out", fly.outDir, "The folder for the results")
        ->capture_default_str();
    // Kept apart from FlyArguments, since it selects another function, RunFlyVersus, and is handed
    // to that as an argument of its own.
    flyCommand->add_option("--versus", versusIni,
                           "A second INI file: fly the flight with each, into OUT/a and OUT/b, "
                           "and compare the two in OUT/compare.html");
    flyCommand->add_flag("-q,--quiet", fly.quiet, "Print no summary");
    flyCommand->add_flag("--real-time", fly.realTime,
                         "Play the flight at its own pace, frame by frame on the clock (always so "
                         "with --stick system)");
    flyCommand->footer(StickHelp() + "\n" + kExitCodes);
    return flyCommand;
}

void AddCheckIniCommand(CLI::App& app, std::string& iniFile) {
    CLI::App* checkCommand = app.add_subcommand(
        "check-ini", "Show what the plug-in will make of an INI file: the values of every "
                     "aircraft section, whether it counts as found, and warnings");
    checkCommand->add_option("FILE", iniFile, "The INI file")->required();
    checkCommand->footer(kExitCodes);
}

CLI::App* AddRecordingsCommand(CLI::App& app, std::string& folder) {
    CLI::App* recordingsCommand = app.add_subcommand(
        "recordings", "List the plug-in's recordings in a folder: date, aircraft, length, frames, "
                      "whole or cut");
    // Not required: when left out, the folder reaches RunRecordings as an empty string.
    recordingsCommand->add_option("FOLDER", folder,
                                  "The folder (default: Modules/Pc/Haptiwing-flights below the "
                                  "current directory, else out/recordings)");
    recordingsCommand->footer(kExitCodes);
    return recordingsCommand;
}

CLI::App* AddCompareCommand(CLI::App& app, CompareArguments& compare) {
    CLI::App* compareCommand = app.add_subcommand(
        "compare", "Draw two replays of one flight on the same axes (two result folders of fly) "
                   "in compare.html, with what changed per effect");
    compareCommand->add_option("A", compare.folderA, "The first run's result folder")->required();
    compareCommand->add_option("B", compare.folderB, "The second run's result folder")->required();
    compareCommand->add_option("--out", compare.outDir, "The folder for compare.html")
        ->capture_default_str();
    compareCommand->add_flag("-q,--quiet", compare.quiet, "Print no table");
    compareCommand->footer(kExitCodes);
    return compareCommand;
}

// CLI11 would only say that a command is required.
bool UnknownCommand(int argc, const char* const* argv, std::ostream& err) {
    const std::string first = argc > 1 ? argv[1] : "";
    // A new subcommand has to be added to this list and to the message too, otherwise it is
    // refused here before CLI11 sees it. Words starting with a dash, and an empty first argument,
    // are left to CLI11.
    if (!first.empty() && first[0] != '-' && first != "fly" && first != "check-ini" &&
        first != "recordings" && first != "compare") {
        err << "haptiwing-sim: unknown command \"" << argv[1]
            << "\" (commands: fly, check-ini, recordings, compare; see --help)\n";
        return true;
    }
    return false;
}

// The command line read into the commands' arguments; else the exit status
// of the help shown or of the error told.
std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                         std::ostream& err) {
    try {
        // CLI11 reports help requests as exceptions derived from ParseError, so the two help
        // handlers have to stand before the general one; after it, --help would end with the usage
        // status.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        app.exit(help, out, err);
        return kExitOk;
    } catch (const CLI::CallForAllHelp& help) {
        app.exit(help, out, err);
        return kExitOk;
    } catch (const CLI::ParseError& error) {
        // Prints the message; the number it returns is CLI11's own and is dropped in favour of
        // this program's status.
        app.exit(error, out, err);
        return kExitUsage;
    }
    return std::nullopt;
}

bool EmptyOption(const CLI::App& flyCommand, std::ostream& err) {
    for (const NonEmptyOption& option : kNonEmptyOptions) {
        // The count tells an option given as "" from one left out, as both can leave an empty
        // string behind. The first empty one in table order is reported and the rest are not
        // looked at.
        if (flyCommand.count(option.name) > 0 &&
            flyCommand.get_option(option.name)->as<std::string>().empty()) {
            err << "haptiwing-sim: " << option.name << " is empty: " << option.hint << "\n";
            return true;
        }
    }
    return false;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"haptiwing-sim: flies a flight through the Haptiwing plug-in with a simulated "
                 "force-feedback joystick and shows what the stick would feel, or plays it on "
                 "your own joystick (--stick system).",
                 "haptiwing-sim"};
    app.footer(kExitCodes);
    // Exactly one subcommand, which the last return of this function relies on.
    app.require_subcommand(1);
    FlyArguments fly;
    std::string versusIni;
    const CLI::App* flyCommand = AddFlyCommand(app, fly, versusIni);
    std::string iniFile;
    AddCheckIniCommand(app, iniFile);
    std::string recordingsFolder;
    const CLI::App* recordingsCommand = AddRecordingsCommand(app, recordingsFolder);
    CompareArguments compare;
    const CLI::App* compareCommand = AddCompareCommand(app, compare);

    // Typed alone, the program says what it does.
    if (argc <= 1) {
        // Answered before the parse, which would treat the missing subcommand as an error.
        out << app.help();
        return kExitOk;
    }
    if (UnknownCommand(argc, argv, err)) {
        return kExitUsage;
    }
    // Tests whether there is a status, not whether it is zero: help shown gives kExitOk and still
    // has to end the run here.
    if (const std::optional<int> status = Parse(app, argc, argv, out, err)) {
        return *status;
    }
    if (flyCommand->parsed()) {
        if (EmptyOption(*flyCommand, err)) {
            return kExitUsage;
        }
        // The value alone cannot tell, since fly.stick already holds the default. It matters for a
        // recording, which is flown with its recorded stick unless one was asked for by name.
        fly.stickGiven = flyCommand->count("--stick") > 0;
        if (flyCommand->count("--versus") > 0) {
            return RunFlyVersus(fly, versusIni, out, err);
        }
        return RunFly(fly, out, err);
    }
    if (recordingsCommand->parsed()) {
        return RunRecordings(recordingsFolder, out, err);
    }
    if (compareCommand->parsed()) {
        return RunCompare(compare, out, err);
    }
    // With one subcommand required and the other three ruled out, what remains is check-ini, so
    // its pointer is not kept.
    return RunCheckIni(iniFile, out, err);
}

} // namespace hsim
