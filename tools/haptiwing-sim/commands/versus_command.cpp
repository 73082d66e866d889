/*
 * Flies one flight twice through RunFly, differing only in INI file and output folder, then hands
 * both folders to RunCompare, whose status becomes the result.
 */
#include "commands/versus_command.h"

#include "commands/compare_command.h"
#include "shared/exit_code.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace hsim {

int RunFlyVersus(const FlyArguments& arguments, const std::string& versusIni, std::ostream& out,
                 std::ostream& err) {
    FlyArguments runs[2] = {arguments, arguments};
    // Separate subfolders keep run B from overwriting run A's files; the comparison gets the
    // parent folder.
    runs[0].outDir = (fs::path(arguments.outDir) / "a").string();
    runs[1].outDir = (fs::path(arguments.outDir) / "b").string();
    runs[1].iniFile = versusIni;
    const char* const tags[2] = {"A", "B"};
    for (int r = 0; r < 2; ++r) {
        if (!arguments.quiet) {
            out << "Run " << tags[r] << " ("
                << (runs[r].iniFile.empty() ? "the default INI" : runs[r].iniFile) << "):\n";
        }
        // The first run that fails ends the command with its status, so nothing is compared.
        if (const int status = RunFly(runs[r], out, err); status != kExitOk) {
            return status;
        }
    }
    return RunCompare({runs[0].outDir, runs[1].outDir, arguments.outDir, arguments.quiet}, out,
                      err);
}

} // namespace hsim
