/*
 * Picks out of a whole-file report the warnings that matter to one flight. The sections named
 * after the aircraft and the options section are turned into line ranges, and a warning is kept if
 * its line falls in one of them or if it concerns the whole file. FlightIniWarnings analyses the
 * file itself and prints the result as text, while FlightWarnings works on a report the caller
 * already has.
 */
#include "check-ini/flight_warnings.h"

#include "support/config_rules.h"

namespace hsim {

namespace {

// The lines of every section named `name`, the first to the last line
// before the next section, as [first, last].
std::vector<std::pair<std::size_t, std::size_t>> LinesOf(const profile::ProfileText& text,
                                                         const std::string& name) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 1; i < text.sections.size(); ++i) {
        if (profile::SameProfileName(text.sections[i].name, name)) {
            const std::size_t next = i + 1 < text.sections.size()
                                         ? text.sections[i + 1].position.line - 1
                                         : static_cast<std::size_t>(-1);
            ranges.emplace_back(text.sections[i].position.line, next);
        }
    }
    return ranges;
}

bool Within(std::size_t line, const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
    for (const auto& [first, last] : ranges) {
        if (line >= first && line <= last) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<IniWarning> FlightWarnings(const IniFile& file, const IniReport& report,
                                       const std::string& aircraft) {
    const profile::ProfileText& text = file.text();
    const auto aircraftLines = LinesOf(text, aircraft);
    const auto optionLines = LinesOf(text, kOptionsSection);
    std::vector<IniWarning> warnings;
    if (aircraftLines.empty()) {
        // Where Wine reads the file otherwise, the encoding's warning says so.
        const bool alike = ReadAlikeByWindowsAndWine(DetectIniEncoding(file.bytes()));
        // FlightIniNotes tests for the opening "no section [", so the encoding's wording must stay
        // after the name.
        warnings.push_back({0, "no section [" + aircraft + "]" +
                                   (alike ? "" : " that Windows finds") +
                                   "; the plug-in takes the defaults and says the aircraft is "
                                   "not in the file"});
    }
    for (const IniWarning& warning : report.warnings) {
        const bool wholeFile = warning.line == 0 || (warning.line == 1 && text.startsWithUtf8Mark);
        if (wholeFile || Within(warning.line, aircraftLines) || Within(warning.line, optionLines)) {
            warnings.push_back(warning);
        }
    }
    return warnings;
}

std::string FlightIniWarnings(const IniFile& file, const std::string& fileName,
                              const std::string& aircraft) {
    std::string lines;
    for (const IniWarning& warning : FlightWarnings(file, AnalyseIni(file), aircraft)) {
        lines += "  " + FormatIniWarning(warning, fileName);
    }
    // Without warnings the heading is left out too, so the caller gets an empty string.
    if (lines.empty()) {
        return lines;
    }
    return "The INI file for this flight (the whole report: haptiwing-sim check-ini " + fileName +
           "):\n" + lines + "\n";
}

} // namespace hsim
