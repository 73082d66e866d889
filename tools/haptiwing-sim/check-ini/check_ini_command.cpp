/*
 * Reads an INI file, has it analysed and prints the report; the exit code tells unreadable input,
 * warnings and no warnings apart.
 */
#include "check-ini/check_ini_command.h"

#include "check-ini/check_ini.h"
#include "input/file_bytes.h"

namespace hsim {

int RunCheckIni(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadFileBytes(file, text)) {
        err << "haptiwing-sim: " << file << ": cannot read the INI file: " << UnreadableReason(file)
            << "\n";
        return kExitBadInput;
    }
    const IniReport report = AnalyseIni(IniFile(file, text));
    out << FormatIniReport(report, file);
    // The report is printed either way.
    return report.warnings.empty() ? kExitOk : kExitWarnings;
}

} // namespace hsim
