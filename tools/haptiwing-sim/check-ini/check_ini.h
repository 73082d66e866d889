// check-ini: what the plug-in will make of an INI file, section by section,
// and warnings for what would surprise a pilot.
#pragma once

#include "check-ini/ini_encoding.h"
#include "check-ini/ini_file.h"
#include "support/config_rules.h"

#include <string>
#include <vector>

namespace hsim {

struct IniWarning {
    std::size_t line; // 0 when the warning is about the whole file
    std::string text;
};

// An aircraft section: the values read and the profile the plug-in makes of
// them, by its own rules.
struct AircraftReport {
    std::string section;
    std::size_t line;
    AircraftValues read;
    AircraftProfile profile;
    int defaults; // keys missing or at their default value
    bool found() const { return !CountsAsMissing(defaults); }
};

struct IniReport {
    IniEncoding encoding = IniEncoding::Plain;
    OptionValues optionsRead;
    GlobalOptions options;
    bool hasOptionsSection = false;
    std::vector<AircraftReport> aircraft;
    std::vector<IniWarning> warnings; // in line order
};

IniReport AnalyseIni(const IniFile& file);

// The report as check-ini prints it; `fileName` prefixes each warning.
std::string FormatIniReport(const IniReport& report, const std::string& fileName);
// One warning's line: "<file>:<line>: warning: <text>".
std::string FormatIniWarning(const IniWarning& warning, const std::string& fileName);

} // namespace hsim
